/*
 * Logs the code and address of a structured exception that nothing handled, then passes it on, so
 * that the system's own handling still follows.
 */
#include <windows.h>

#include <cstdio>

#include "kern/logboek.h"
#include "kern/paniek.h"

namespace {

LONG WINAPI bij_uitzondering(EXCEPTION_POINTERS* info) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "uitzondering 0x%08lX op adres %p", info->ExceptionRecord->ExceptionCode,
                info->ExceptionRecord->ExceptionAddress);
  logboek_regel(std::string("FOUT: onbekende plaats:\n") + buf);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void installeer_systeemhaak() { SetUnhandledExceptionFilter(bij_uitzondering); }
