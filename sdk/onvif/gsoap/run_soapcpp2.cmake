# Runs soapcpp2 on the SDK's gSOAP input and gives the namespace table a
# fixed name. soapcpp2 names its .nsmap file after the first namespace it
# meets, which moves as service headers are added, so the table is copied
# into talvex_namespaces.cpp, the one place that defines `namespaces`.
# Inputs: SOAPCPP2, INPUT (header), IMPORT_DIR, OUT (folder); FLAGS (a
# ;-list, default -C;-x;-L;-2) for inputs with other needs.
if(NOT DEFINED FLAGS)
  set(FLAGS -C -x -L -2)
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
# The input's own folder holds the headers it imports besides gSOAP's; the
# folder above the import folder holds the custom serialisers (custom/...).
get_filename_component(input_dir ${INPUT} DIRECTORY)
execute_process(
  COMMAND ${SOAPCPP2} ${FLAGS} -I${IMPORT_DIR}:${IMPORT_DIR}/..:${input_dir} -d ${OUT} ${INPUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "soapcpp2 failed (${rc}):\n${out}\n${err}")
endif()
file(GLOB maps ${OUT}/*.nsmap)
list(SORT maps)
list(LENGTH maps n)
if(n EQUAL 0)
  message(FATAL_ERROR "soapcpp2 wrote no namespace table")
endif()
list(GET maps 0 first)
file(READ ${first} table)
file(WRITE ${OUT}/talvex_namespaces.cpp
  "// Generated from ${first}; do not edit.\n#include \"soapH.h\"\n${table}")
