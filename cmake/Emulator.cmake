# Tests that start the game themselves (through the shell or a script) cannot count on the machine
# running a binary built for another processor. rubble_runnable(TARGET VAR) sets VAR to the path that
# starts TARGET: the binary itself, or, where the build's programs run under an emulator, a small
# script that starts it through that emulator.
function(rubble_runnable target var)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${var} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    return()
  endif()
  set(script "${CMAKE_BINARY_DIR}/emulated/${target}")
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  file(GENERATE OUTPUT "${script}" CONTENT "#!/bin/sh\nexec ${emulator} \"$<TARGET_FILE:${target}>\" \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${var} "${script}" PARENT_SCOPE)
endfunction()
