cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header of a folder its layer may not use. Run with
# -DSOURCE_DIR=<src> -DPROGRAMS_DIR=<programs>. Each folder below lists the folders whose
# headers it may include; a folder it does not name is against the layer order.
#
#   the base            base: itself only; every folder below may use it
#   the core            settings (+ posix/, win32/), numbers, face, alarms: each other and base
#   the forms layer     forms: the core
#   the dialogs         dialogs: forms and the core
#   the clock           clock: dialogs, forms and the core
#   the backends        backends/fake, backends/qt, backends/win32: forms and the core
#                       (backends/qt/x11, the Qt backend's X display, is part of backends/qt)
#   the programs        programs/linux, programs/windows: everything, the only place a backend
#                       meets the clock
set(core base settings numbers face alarms)
set(allowed_base base)
set(allowed_settings ${core})
set(allowed_settings/posix ${core})
set(allowed_settings/win32 ${core} settings/win32)
set(allowed_numbers ${core})
set(allowed_face ${core})
set(allowed_alarms ${core})
set(allowed_forms ${core} forms)
set(allowed_dialogs ${core} forms dialogs)
set(allowed_clock ${core} forms dialogs clock)
set(allowed_backends/fake ${core} forms backends/fake)
set(allowed_backends/qt ${core} forms backends/qt backends/qt/x11)
set(allowed_backends/qt/x11 ${core} forms backends/qt backends/qt/x11)
set(allowed_backends/win32 ${core} settings/win32 forms backends/win32)
set(everything ${core} settings/win32 forms dialogs clock backends/qt backends/win32)

set(failed "")
set(checked "")
function(check_folder root layer allowed)
  file(GLOB sources "${root}/${layer}/*.h" "${root}/${layer}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"[^\"]+\"")
    foreach(line ${includes})
      if(NOT line MATCHES "^#include \"[^\"]+/")
        # A header beside the source, such as a configured one in the build folder.
        continue()
      endif()
      string(REGEX REPLACE "^#include \"([^\"]+)/[^/\"]+\".*" "\\1" folder "${line}")
      if(NOT folder IN_LIST allowed)
        list(APPEND failed "${source}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(failed "${failed}" PARENT_SCOPE)
endfunction()

foreach(layer base settings settings/posix settings/win32 numbers face alarms forms dialogs clock
              backends/fake backends/qt backends/qt/x11 backends/win32)
  check_folder("${SOURCE_DIR}" "${layer}" "${allowed_${layer}}")
endforeach()
foreach(program linux windows)
  check_folder("${PROGRAMS_DIR}" "${program}" "${everything}")
endforeach()

# A folder of source code that the table above leaves out is a layer nobody checks.
file(GLOB_RECURSE all_sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source ${all_sources})
  get_filename_component(folder "${source}" DIRECTORY)
  if(NOT DEFINED allowed_${folder})
    list(APPEND failed "${SOURCE_DIR}/${source}: in a folder with no row of the layer table")
  endif()
endforeach()

if(failed)
  list(REMOVE_DUPLICATES failed)
  list(JOIN failed "\n  " report)
  message(FATAL_ERROR "Includes against the layer order:\n  ${report}")
endif()
