# The layer check on a small tree: it passes includes down the stack and rejects one pointing back up
# (what a cycle needs), an engine library's header above the platform, and a folder no library declares.
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch dir> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/model/Car.hpp "#pragma once\n#include \"model/Gear.hpp\"\n")
file(WRITE ${WORK}/src/model/Gear.hpp "#pragma once\n")
file(WRITE ${WORK}/src/view/Dial.cpp "#include \"view/Dial.hpp\"\n#include \"model/Car.hpp\"\n#include <vector>\n")
file(WRITE ${WORK}/src/view/Dial.hpp "#pragma once\n")
file(WRITE ${WORK}/src/platform/Window.cpp "#include <SDL2/SDL.h>\n")

function(run_check expect_pass expected_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/src "-DLAYERS=platform;model;view:model" -P ${CHECK}
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(expect_pass AND NOT status EQUAL 0)
    message(FATAL_ERROR "a stack pointing down was rejected:\n${errors}")
  endif()
  if(NOT expect_pass)
    if(status EQUAL 0)
      message(FATAL_ERROR "the check passed a tree it must reject (${expected_text})")
    endif()
    string(FIND "${errors}" "${expected_text}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the rejection does not say '${expected_text}':\n${errors}")
    endif()
  endif()
endfunction()

run_check(TRUE "")

# The model reaching up into the view closes a cycle.
file(APPEND ${WORK}/src/model/Gear.hpp "  #  include \"view/Dial.hpp\"\n")
run_check(FALSE "src/model/Gear.hpp includes view/Dial.hpp, but model does not use view")
file(WRITE ${WORK}/src/model/Gear.hpp "#pragma once\n")

file(WRITE ${WORK}/src/view/Window.cpp "#include <SDL2/SDL.h>\n")
run_check(FALSE "src/view/Window.cpp includes <SDL2/SDL.h>: only the platform layer")
file(REMOVE ${WORK}/src/view/Window.cpp)

file(WRITE ${WORK}/src/stray/Thing.hpp "#pragma once\n")
run_check(FALSE "src/stray/ is no library")
