// Resource and control ids of the about box (also included by its resource script).
#pragma once

#define IDD_ABOUTBOX 130
#define IDC_ABOUT_SITE_LINK 1001
#define IDC_ABOUT_FORUM_LINK 1002
