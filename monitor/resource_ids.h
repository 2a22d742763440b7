// Icon resources of the monitor (also included by its resource script).
#pragma once

#define IDI_TRAYICON 129
#define IDI_MENU_CONFIG 134
#define IDI_MENU_CONFIG_SELECTED 135
#define IDI_MENU_EXIT 136
#define IDI_MENU_EXIT_SELECTED 137
