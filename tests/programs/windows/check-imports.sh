#!/usr/bin/env bash
# Fails when a Windows program imports a DLL that does not come with Windows itself: the
# program ships as one exe, so any other DLL would be missing on the user's machine.
#
#   check-imports.sh path/to/objdump path/to/program.exe
set -euo pipefail
objdump=$1
program=$2

# Windows' own DLLs, present on every version the program runs on.
allowed=(advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shcore shell32
    shlwapi user32 uxtheme version winmm)

mapfile -t imports < <("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' |
    tr '[:upper:]' '[:lower:]')
if [ "${#imports[@]}" -eq 0 ]; then
    echo "no import table read from $program"
    exit 1
fi
echo "imports: ${imports[*]}"
status=0
for dll in "${imports[@]}"; do
    case " ${allowed[*]} " in
    *" ${dll%.dll} "*) ;;
    *)
        echo "not a Windows DLL: $dll"
        status=1
        ;;
    esac
done
exit "$status"
