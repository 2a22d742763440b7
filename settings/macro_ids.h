// Resource and control ids of the macro-key dialog.
#pragma once
#define IDD_MACRO_DIALOG 103
#define IDC_MACRO_LOOP 1002
#define IDC_MACRO_DELAY 1004
#define IDC_MACRO_COMMAND 1006
#define IDC_MACRO_PROFILE 1007
