#pragma once
// "--proef-herinneringen": the date reader, the day arithmetic, the reminder
// store with its scheduled task and My post, on built-in test data. The run
// removes exactly the reminders it added and leaves My post as it found it.

#include <string>
#include <vector>

// The one argument is the report path. 1 when a check failed.
int proef_herinneringen(const std::vector<std::string>& argumenten);
