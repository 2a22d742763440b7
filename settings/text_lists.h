// Texts the settings program collects at start for the macro-key dialog.
#pragma once
#include "string_array.h"

// The three profile names, profile 1 first.
extern CStringArray ProfileNames;
// The fourteen basic command names, in the order of the basic command table.
extern CStringArray AidCommandNames;

// Fills both lists from the loaded language texts (missing keys give empty entries).
void FillTextLists();
