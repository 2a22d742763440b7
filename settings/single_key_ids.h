// Resource ids of the single-key dialog.
#pragma once
#define IDD_SINGLEKEY_DIALOG 104
