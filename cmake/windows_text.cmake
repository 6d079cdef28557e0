# Writes a text file as Windows editors expect it: UTF-8 with a byte-order mark, CR LF at
# each line's end.
#   cmake -DINPUT=in.txt -DOUTPUT=out.txt -P windows_text.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUTPUT}" "${bom}${text}")
