# Delay-import libraries: a DLL linked through one is loaded at the first call
# of one of its functions instead of at the program's start (under Wine every
# DLL loaded at start costs the run time; most scripts never need most of them).
#
# wexlar_link_delay_imports(TARGET PUBLIC|PRIVATE DEF...) builds an import
# library from each .def (LIBRARY and the functions called) with dlltool and
# links TARGET with it. A function missing from the .def fails the link: add
# it there. The first-call thunk of binutils' dlltool (2.40) keeps only the
# integer argument registers, so a .def may list no function that takes a
# floating-point argument.
function(wexlar_link_delay_imports target visibility)
  set(libraries)
  foreach(def IN LISTS ARGN)
    get_filename_component(name ${def} NAME_WE)
    set(library ${CMAKE_CURRENT_BINARY_DIR}/lib${name}_delay.a)
    add_custom_command(OUTPUT ${library}
                       COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-delaylib ${library}
                       DEPENDS ${def})
    list(APPEND libraries ${library})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${libraries})
  add_dependencies(${target} ${target}_delay_imports)
  target_link_libraries(${target} ${visibility} ${libraries})
endfunction()
