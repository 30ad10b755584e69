#include "platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <string>

#include "engine/core/CommitHook.h"
#include "engine/device/Device.h"

namespace platform {

namespace {

// Stores commit on the network worker's thread too: the copy is asked of the main thread, where
// the page's file system and storage live, without waiting for it.
void SyncSaves() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.gridlegion) Module.gridlegion.syncSaves();
    });
}

void OpenLink(const std::string& pUrl) {
    MAIN_THREAD_EM_ASM({
        if (Module.gridlegion) Module.gridlegion.openLink(UTF8ToString($0));
    }, pUrl.c_str());
}

}  // namespace

void WebPlatform::Install() {
    eng::CommitHook::Set(SyncSaves);
    eng::Device::SetLinkOpener(OpenLink);
}

}  // namespace platform
