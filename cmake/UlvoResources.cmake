# cmake/UlvoResources.cmake: string and binary resources. A subsystem lists its ".strings" files
# (and any binary resources) with one call; at the end of the configuration every listed file
# is compiled by the host tool ulvo_rescomp (tools/rescomp) into one table of the program's
# resources, the library program_resources, which the framework links.

# ulvo_add_strings(<file>...): adds ".strings" files, relative to the calling folder, to the
# program's resources. Numbers must be unique over all files.
function(ulvo_add_strings)
  foreach(file IN LISTS ARGN)
    get_filename_component(path "${file}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY ULVO_PROGRAM_STRINGS "${path}")
  endforeach()
endfunction()

# ulvo_add_binary_resource(<type> <number> <file>): adds a file's bytes as a binary resource
# (type 1000: registry scripts).
function(ulvo_add_binary_resource type number file)
  get_filename_component(path "${file}" ABSOLUTE)
  set_property(GLOBAL APPEND PROPERTY ULVO_PROGRAM_BLOBS "${type}" "${number}" "${path}")
endfunction()

# ulvo_compile_resources(<out-var> SYMBOL <name> [STRINGS <file>...] [BLOBS <type> <number> <file>...]):
# a custom command that writes the resource module Ulvo::<name> into the current binary folder;
# <out-var> receives the generated source, to be added to a target of the calling folder.
function(ulvo_compile_resources out_var)
  cmake_parse_arguments(PARSE_ARGV 1 RES "" "SYMBOL" "STRINGS;BLOBS")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${RES_SYMBOL}.gen.cpp")
  set(args --output "${output}" --symbol "${RES_SYMBOL}")
  set(depends ulvo_rescomp)
  foreach(file IN LISTS RES_STRINGS)
    get_filename_component(path "${file}" ABSOLUTE)
    list(APPEND args --strings "${path}")
    list(APPEND depends "${path}")
  endforeach()
  list(LENGTH RES_BLOBS count)
  math(EXPR remainder "${count} % 3")
  if(NOT remainder EQUAL 0)
    message(FATAL_ERROR "ulvo_compile_resources: BLOBS takes triples of type, number and file")
  endif()
  set(index 0)
  while(index LESS count)
    list(GET RES_BLOBS ${index} type)
    math(EXPR index "${index} + 1")
    list(GET RES_BLOBS ${index} number)
    math(EXPR index "${index} + 1")
    list(GET RES_BLOBS ${index} file)
    math(EXPR index "${index} + 1")
    get_filename_component(path "${file}" ABSOLUTE)
    list(APPEND args --blob "${type}" "${number}" "${path}")
    list(APPEND depends "${path}")
  endwhile()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ulvo_rescomp ${args}
    DEPENDS ${depends}
    COMMENT "Compiling resources ${RES_SYMBOL}"
    VERBATIM)
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level CMakeLists.txt, after every subsystem has listed its
# resources.
function(ulvo_generate_program_resources)
  get_property(strings GLOBAL PROPERTY ULVO_PROGRAM_STRINGS)
  get_property(blobs GLOBAL PROPERTY ULVO_PROGRAM_BLOBS)
  ulvo_compile_resources(source SYMBOL kProgramResources STRINGS ${strings} BLOBS ${blobs})
  add_library(program_resources STATIC "${source}")
endfunction()
