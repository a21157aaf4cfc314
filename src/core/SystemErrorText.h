#pragma once

#include <QString>

// The system's reason for a failed file operation (an errno value), as a
// short clause in the interface language for the failures a user can act
// on; any other keeps the system's own words.
QString systemErrorText(int errorNumber);
