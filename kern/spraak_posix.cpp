// The Linux build has no screen-reader notifications and no Windows Runtime.

#include "kern/spraak.h"

void spreek(Venster, std::string_view) {}

AsyncUitkomst wacht_op_async(IUnknown*, std::uint32_t) {
  return std::unexpected(AsyncFout{static_cast<std::int32_t>(0x80004001), "E_NOTIMPL"});  // E_NOTIMPL
}

AsyncUitkomst wacht_op_async_kort(IUnknown* operatie) { return wacht_op_async(operatie, 30); }
AsyncUitkomst wacht_op_async_lang(IUnknown* operatie) { return wacht_op_async(operatie, 600); }
