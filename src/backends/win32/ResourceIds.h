#pragma once

// The ids of the program's resources: its resource script gives them, the backend loads them.
// Plain macros, as the resource compiler reads this header too.
#define IDI_DORVINEX 101
