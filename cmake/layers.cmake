# The layers of src/ as libraries that cannot include upwards. WEXLAR_LAYERS
# lists them lowest first; each compiles against an include folder of its own
# (layer-include/NAME in the build folder) that holds links to its own source folder and to
# those of the layers below it, and to nothing else: an include that runs up a
# layer is "file not found", not a warning. src/res (resource and script error
# numbers, no code) sits below them all.

# wexlar_include_root(NAME FOLDER...): makes the include folder NAME of links
# to src/res and these folders of src/, and sets WEXLAR_INCLUDE_ROOT to it.
function(wexlar_include_root name)
  set(root ${CMAKE_BINARY_DIR}/layer-include/${name})
  set(folders res ${ARGN})
  file(MAKE_DIRECTORY ${root})
  # A link that an earlier configure made and the layer may no longer see.
  file(GLOB present RELATIVE ${root} ${root}/*)
  foreach(folder IN LISTS present)
    if(NOT folder IN_LIST folders)
      file(REMOVE ${root}/${folder})
    endif()
  endforeach()
  foreach(folder IN LISTS folders)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} RESULT failed SYMBOLIC)
    if(failed)
      # A host without symbolic links (Windows without the right to make
      # them) builds every layer against src/ itself, unchecked.
      message(WARNING "Layer ${name} sees all of src/: ${failed}")
      set_property(GLOBAL PROPERTY WEXLAR_LAYERS_UNCHECKED TRUE)
      set(root ${CMAKE_SOURCE_DIR}/src)
      break()
    endif()
  endforeach()
  set(WEXLAR_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

# wexlar_layer_sources(VAR FOLDER): the sources of src/FOLDER.
function(wexlar_layer_sources var folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.S)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# wexlar_layer(NAME SOURCE...): the static library wexlar_NAME, which sees its
# own folder and those of the layers before it in WEXLAR_LAYERS, and links the
# one just before it (and through it every lower one). Sets
# WEXLAR_INCLUDE_ROOT to its include folder.
function(wexlar_layer name)
  list(FIND WEXLAR_LAYERS ${name} position)
  if(position LESS 0)
    message(FATAL_ERROR "${name} is not in WEXLAR_LAYERS")
  endif()
  list(SUBLIST WEXLAR_LAYERS 0 ${position} below)
  wexlar_include_root(${name} ${below} ${name})
  add_library(wexlar_${name} STATIC ${ARGN})
  target_include_directories(wexlar_${name} PUBLIC ${WEXLAR_INCLUDE_ROOT})
  if(below)
    list(GET below -1 next)
    target_link_libraries(wexlar_${name} PUBLIC wexlar_${next})
  endif()
  set(WEXLAR_INCLUDE_ROOT ${WEXLAR_INCLUDE_ROOT} PARENT_SCOPE)
endfunction()
