// Resource ids of the profile dialog.
#pragma once
#define IDD_PROFILE_DIALOG 133
