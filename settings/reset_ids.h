// Resource ids of the reset confirmations.
#pragma once
#define IDD_RESET_DIALOG 135
