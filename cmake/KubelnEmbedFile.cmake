# cmake -DINPUT=<file> -DOUTPUT=<source> -DSYMBOL=<name> -P KubelnEmbedFile.cmake
# writes a C++ source that holds the bytes of <file> as
#   extern const unsigned char <name>Bytes[]; extern const size_t <name>Size;
# so that a program carries the file without reading it at run time.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 32 bytes keep the source readable for tools that read it.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
     "// Made at build time from ${INPUT}.\n"
     "#include <cstddef>\n"
     "extern const unsigned char ${SYMBOL}Bytes[] = {\n${bytes}\n};\n"
     "extern const size_t ${SYMBOL}Size = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
