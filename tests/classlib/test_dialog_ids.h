/*
 * Dialog identifiers shared by the class-library tests.
 */
#pragma once
#define IDD_TEST_PLAIN 201
#define IDD_TEST_MISSING 299
