' The scripting objects of plexidune-office.exe as a script uses them: default members
' with arguments (Slides(1), Shapes(1), Paragraphs(1)), a presentation's Name and Path,
' TextRange.Text and Range.Text written, Document.Save. Each line it echoes is compared
' with the answer the same script gets from the applications' documented object model.
'   cscript //nologo object_model.vbs PRESENTATION.ppt DOCUMENT.doc
Function Shown(text)
  Shown = Replace(Replace(text, vbCr, "|"), Chr(7), "^")
End Function

Set pp = CreateObject("Plexidune.PowerPoint")
Set pres = pp.Presentations.Open(WScript.Arguments(0))
WScript.Echo "Name: " & pres.Name
WScript.Echo "Path is the folder: " & (pres.Path & "\" & pres.Name = pres.FullName)
Set range = pres.Slides(1).Shapes(1).TextFrame.TextRange
WScript.Echo "Slides(1).Shapes(1): " & Shown(range.Text)
WScript.Echo "Slides(2).Shapes.Count: " & pres.Slides(2).Shapes.Count
range.Text = "Written by a script"
WScript.Echo "After writing: " & pres.Slides(1).Shapes(1).TextFrame.TextRange.Text
WScript.Echo "Its length: " & range.Length

Set wd = CreateObject("Plexidune.Word")
Set doc = wd.Documents.Add
wd.Selection.TypeText "First" & vbCr & "Second" & vbCr & "Third"
WScript.Echo "Paragraphs: " & doc.Paragraphs.Count
WScript.Echo "Paragraphs(2): " & Shown(doc.Paragraphs(2).Range.Text)
doc.Paragraphs(1).Range.Text = "One" & vbCr
WScript.Echo "Paragraph 1 written: " & Shown(doc.Content.Text)
doc.Paragraphs(2).Range.Text = "Two, run on: "
WScript.Echo "Without its mark: " & Shown(doc.Content.Text)
On Error Resume Next
doc.Save
WScript.Echo "Save before SaveAs: error " & Err.Number
Err.Clear
On Error GoTo 0
doc.SaveAs WScript.Arguments(1)
doc.Content.Text = "Saved" & vbCr & "again"
doc.Save
WScript.Echo "Saved as: " & doc.Name
doc.Close
pres.Close
