// Names and the extension GetExtensionName gives for each, as the script run time's file-
// system object answers: the text after the last dot of the last part of the path. Shared
// by the tests of our own object and of the real one through COM.
#pragma once

#include <string>

namespace extension_names {

struct Case {
  std::u16string path, extension;
  // Wine's scripting run time looks for the dot in the whole path, not in its last part,
  // and so answers differently for a dot in a folder's name; empty where it agrees.
  std::u16string wineExtension = {};
};

inline const Case kCases[] = {
    {u"C:\\talks\\intro.ppt", u"ppt"},
    {u"C:\\talks\\INTRO.PPT", u"PPT"},
    {u"C:\\talks\\Intro.Ppt", u"Ppt"},
    {u"C:\\talks\\intro.pptx", u"pptx"},
    {u"C:\\talks\\intro.pps", u"pps"},
    {u"C:\\talks\\intro.pot", u"pot"},
    {u"C:\\talks\\intro.ppt.bak", u"bak"},
    {u"C:\\talks\\intro.final.ppt", u"ppt"},
    {u"C:\\talks\\intro", u""},
    {u"C:\\talks\\x.ppt", u"ppt"},  // a folder: only the name is looked at
    {u"C:\\my.talks\\intro", u"", u"talks\\intro"},
    {u"/home/me/my.talks/intro", u"", u"talks/intro"},
    {u"/home/me/talks/intro.ppt", u"ppt"},
    {u"intro.", u""},
};

}  // namespace extension_names
