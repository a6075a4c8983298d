/*
 * Installs the failure hook, then exits with start_programma's result.
 */
#include <cstdlib>

#include "kern/paniek.h"
#include "kern/start.h"

int main(int argc, char** argv) {
  paniekhaak();
  // With argc 0 both ends are argv, giving an empty list.
  std::vector<std::string> argumenten(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::exit(start_programma(argumenten));
}
