// Preloaded into the windowed game (LD_PRELOAD) by bench/first_frame.sh: notes when the first
// picture reaches the window, through the window's surface or the GPU renderer, as seconds since
// the epoch in the file DEFLECT_FIRST_FRAME_FILE names. The script compares it with the moment
// it started the game.

#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> noted{false};

void NoteFirstPicture() {
    if (noted.exchange(true)) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* file = std::getenv("DEFLECT_FIRST_FRAME_FILE");
    if (!file) return;
    if (FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%ld.%09ld\n", static_cast<long>(now.tv_sec), now.tv_nsec);
        std::fclose(out);
    }
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(void* window) {
    static const auto next = Next<int (*)(void*)>("SDL_UpdateWindowSurface");
    const int result = next(window);
    NoteFirstPicture();
    return result;
}

extern "C" void SDL_RenderPresent(void* renderer) {
    static const auto next = Next<void (*)(void*)>("SDL_RenderPresent");
    next(renderer);
    NoteFirstPicture();
}
