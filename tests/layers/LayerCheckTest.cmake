cmake_minimum_required(VERSION 3.25)
# Builds small source trees and runs the layer check over each: a tree that keeps the table must
# pass, and each row below adds one include against it, which must fail. Run with
# -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder>.

# A tree with one file in every folder of the table, each including what it may.
function(make_tree root)
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/src/base/A.h" "#include \"base/Check.h\"\n")
  foreach(folder settings settings/posix settings/win32 numbers face alarms)
    file(WRITE "${root}/src/${folder}/A.h"
         "#include \"settings/Settings.h\"\n#include \"base/Check.h\"\n#include <vector>\n")
  endforeach()
  file(WRITE "${root}/src/forms/A.h" "#include \"face/Values.h\"\n")
  file(WRITE "${root}/src/dialogs/A.h" "#include \"forms/Forms.h\"\n")
  file(WRITE "${root}/src/clock/A.h" "#include \"dialogs/FontSetting.h\"\n")
  file(WRITE "${root}/src/backends/fake/A.h" "#include \"forms/Backend.h\"\n")
  file(WRITE "${root}/src/backends/qt/A.h" "#include \"forms/Backend.h\"\n#include <QWidget>\n")
  file(WRITE "${root}/src/backends/win32/A.h" "#include \"settings/win32/WideText.h\"\n")
  file(WRITE "${root}/programs/linux/main.cpp"
       "#include \"backends/qt/QtBackend.h\"\n#include \"clock/Clock.h\"\n")
  file(WRITE "${root}/programs/windows/Main.cpp"
       "#include \"backends/win32/Win32Backend.h\"\n#include \"clock/Clock.h\"\n#include \"Version.h\"\n")
endfunction()

function(run_check root result)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root}/src -DPROGRAMS_DIR=${root}/programs
                          -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  set(${result} ${code} PARENT_SCOPE)
endfunction()

make_tree("${WORK_DIR}/good")
run_check("${WORK_DIR}/good" code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the check failed a tree that keeps the layer table")
endif()

# Each row: the file that gets the wrong include, and the include.
set(rows
  "src/backends/qt/B.cpp|clock/Clock.h"
  "src/backends/win32/B.cpp|dialogs/FontSetting.h"
  "src/backends/fake/B.cpp|backends/qt/QtBackend.h"
  "src/dialogs/B.cpp|backends/fake/FakeBackend.h"
  "src/dialogs/B.cpp|clock/Clock.h"
  "src/forms/B.cpp|dialogs/FontSetting.h"
  "src/face/B.cpp|forms/Backend.h"
  "src/base/B.cpp|settings/Settings.h"
  "src/settings/B.cpp|settings/win32/WideText.h"
  "src/settings/posix/B.cpp|forms/Backend.h"
  "src/elsewhere/B.cpp|settings/Settings.h"
)
set(wrongly_passed "")
foreach(row ${rows})
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  make_tree("${WORK_DIR}/bad")
  file(WRITE "${WORK_DIR}/bad/${file}" "#include \"${header}\"\n")
  run_check("${WORK_DIR}/bad" code)
  if(code EQUAL 0)
    list(APPEND wrongly_passed "${file} including ${header}")
  endif()
endforeach()
if(wrongly_passed)
  list(JOIN wrongly_passed "\n  " report)
  message(FATAL_ERROR "the check passed includes against the layer table:\n  ${report}")
endif()
