# brikko_headers(<target> [PRIVATE|INTERFACE] [FILES <header>...]): the headers of the target's
# own folder, reached as "<folder>/<name>.h" (for example "engine/ports.h"), by the target itself
# and, unless PRIVATE, by whatever links it. Each target gets an include folder of its own in the
# build tree, holding a link to its source folder (or, with FILES, to those headers alone), so a
# header of another folder is found only through a target that is linked.
function(brikko_headers target)
  cmake_parse_arguments(ARG "PRIVATE;INTERFACE" "" "FILES" ${ARGN})
  set(scope PUBLIC)
  if(ARG_PRIVATE)
    set(scope PRIVATE)
  elseif(ARG_INTERFACE)
    set(scope INTERFACE)
  endif()
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  if(ARG_FILES)
    file(MAKE_DIRECTORY "${root}/${folder}")
    foreach(header ${ARG_FILES})
      file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${header}" "${root}/${folder}/${header}"
           SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
