# The layer rules, enforced by the compiler. Below app/ no library has src/
# on its include path. Each one sees its own headers, linked into a folder
# of its own, and the headers that the libraries it links offer, linked into
# folders of theirs:
#  - core, the model and the views offer every header;
#  - platform offers the interfaces at its concerns' roots;
#  - a subsystem offers its public headers (src/layers.json), and the own
#    headers those include, without which they would not compile.
# So an include of a higher layer, of a platform implementation, of a
# subsystem's private header or of a subsystem the library does not link
# finds no file. No folder of src/ is on such a library's include path: a
# ".." from one would reach every layer. Nor can an include path stop a ".."
# that climbs out of a folder of the build (which may sit in the checkout),
# an absolute path, or one relative to the including file: so each compile of
# such a library also fails when it read a file of src/ that the library does
# not see (compile-within-layers). app/, which creates and wires every part,
# sees all of src/. scripts/check-layers judges the same rules on the text.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The check runs once per compile: the interpreter itself, not a version
# manager's shim in front of it, which takes longer to start than the check.
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
  OUTPUT_VARIABLE BRIVORA_PYTHON OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(READ ${PROJECT_SOURCE_DIR}/src/layers.json BRIVORA_LAYER_RULES)
set(BRIVORA_LAYER_HEADERS ${CMAKE_BINARY_DIR}/layer-headers)
file(REMOVE_RECURSE ${BRIVORA_LAYER_HEADERS})

function(brivora_link_header path folder)
  cmake_path(GET path PARENT_PATH parent)
  file(MAKE_DIRECTORY ${folder}/${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${folder}/${path} SYMBOLIC)
endfunction()

# The own headers that `headers` include, directly or through each other.
function(brivora_headers_reached headers layer out)
  set(reached ${headers})
  set(pending ${headers})
  while(pending)
    list(POP_FRONT pending header)
    file(STRINGS ${PROJECT_SOURCE_DIR}/src/${header} lines REGEX "^#include \"${layer}/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      if(NOT included IN_LIST reached)
        list(APPEND reached ${included})
        list(APPEND pending ${included})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Takes every folder of src/ off the include path of `target`, whose own
# headers are `headers`. Qt's QML type registration puts a module's source
# folder there, since the file it generates names each C++ helper by its file
# name alone: those names find the library's own headers, linked by name.
function(brivora_drop_source_folders target headers)
  get_property(folders TARGET ${target} PROPERTY INCLUDE_DIRECTORIES)
  set(kept "")
  set(by_name "")
  foreach(folder IN LISTS folders)
    string(FIND "${folder}/" "${PROJECT_SOURCE_DIR}/src/" at)
    if(at EQUAL 0)
      set(by_name ${BRIVORA_LAYER_HEADERS}/${target}/by-name)
    else()
      list(APPEND kept "${folder}")
    endif()
  endforeach()
  if(by_name)
    file(MAKE_DIRECTORY ${by_name})
    foreach(path IN LISTS headers)
      cmake_path(GET path FILENAME name)
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${by_name}/${name} SYMBOLIC)
    endforeach()
    list(APPEND kept ${by_name})
  endif()
  set_property(TARGET ${target} PROPERTY INCLUDE_DIRECTORIES "${kept}")
endfunction()

# Gives `target` its own headers and offers the ones its layer lets it offer.
function(brivora_layer_headers target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(own ${BRIVORA_LAYER_HEADERS}/${target}/own)
  set(offered ${BRIVORA_LAYER_HEADERS}/${target}/offered)
  set(headers "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE absolute)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${absolute}" inside)
    if(NOT absolute MATCHES "\\.h$" OR NOT inside)
      continue()  # sources, and files the build generates
    endif()
    cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src OUTPUT_VARIABLE path)
    list(APPEND headers ${path})
    brivora_link_header(${path} ${own})
  endforeach()
  list(GET headers 0 first)
  string(REGEX REPLACE "/.*" "" layer "${first}")

  string(JSON public ERROR_VARIABLE not_a_subsystem GET "${BRIVORA_LAYER_RULES}" public ${layer})
  if(layer STREQUAL "platform")
    foreach(path IN LISTS headers)
      string(REGEX MATCHALL "/" slashes "${path}")
      list(LENGTH slashes depth)
      if(depth LESS_EQUAL 2)
        brivora_link_header(${path} ${offered})
      endif()
    endforeach()
  elseif(not_a_subsystem)
    foreach(path IN LISTS headers)
      brivora_link_header(${path} ${offered})
    endforeach()
  else()
    string(JSON count LENGTH "${public}")
    math(EXPR last "${count} - 1")
    set(public_headers "")
    foreach(index RANGE ${last})
      string(JSON header GET "${public}" ${index})
      if("${layer}/${header}" IN_LIST headers)
        list(APPEND public_headers ${layer}/${header})
      endif()
    endforeach()
    if(public_headers)
      brivora_headers_reached("${public_headers}" ${layer} reached)
      foreach(path IN LISTS reached)
        if(path IN_LIST headers)
          brivora_link_header(${path} ${offered})
        endif()
      endforeach()
    endif()
  endif()
  file(MAKE_DIRECTORY ${offered})

  brivora_drop_source_folders(${target} "${headers}")
  target_include_directories(${target} PRIVATE ${own} INTERFACE ${offered})

  # Each compile is held against the files it read; a launcher the build
  # already has (ccache) runs the compiler under the check.
  get_property(launcher TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER)
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${BRIVORA_PYTHON}
    ${PROJECT_SOURCE_DIR}/cmake/compile-within-layers ${PROJECT_SOURCE_DIR}/src ${BRIVORA_LAYER_HEADERS} ${launcher})
endfunction()
