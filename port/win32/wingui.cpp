// A start by double-click has no console and often no image in the current folder: this
// gives it a log file, error boxes with the last log lines, clear words when SDL3.dll is
// missing or too old, and the search for the cartridge image (next to the program, in its
// "roms" folder, a remembered choice, or the Open dialog).
#include <windows.h>
#include <commdlg.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include "port/log.h"
#include "port/memmap.h"
#include "port/startup.h"
#include "port/win32/win32_host.h"
#include "port/ostravel/ostravel_savestate.h"

// Set by PortWinGui_Start when the output cannot be read in a terminal or a redirect. While it is
// 0, Box and PickerBox show nothing and the ROM picker does not open.
static u32 sBoxes;
// Set by Box alone. Picker messages go straight to ShowBox and do not use up the one error box of
// a run.
static u32 sBoxShown;
// Kept wide so that BoxWithLog can open the log again. Empty means there is no log file: OpenLog
// clears it when both of its names fail.
static wchar_t sLogPathW[520];
// The UTF-8 form for messages, filled only once a log is open. 520 UTF-16 units need at most 3
// bytes each, 1560 in all, so 2080 is enough.
static char sLogPath[2080];
PORT_STATE_SESSION(sBoxes)
PORT_STATE_SESSION(sBoxShown)
PORT_STATE_SESSION(sLogPathW)
PORT_STATE_SESSION(sLogPath)

static const char kPickerTitle[] = "Choose your Morvandell: The Wardstones ROM";

int PortWinGui_BoxesOn() { return (int)sBoxes; }

// The -1 makes the terminator part of the conversion, so `count` must leave room for it. Text that
// does not fit gives false, not a shortened string.
static bool Wide(const char* text, wchar_t* out, int count) {
    return MultiByteToWideChar(CP_UTF8, 0, text, -1, out, count) > 0;
}
static bool Utf8(const wchar_t* text, char* out, u32 size) {
    return WideCharToMultiByte(CP_UTF8, 0, text, -1, out, (int)size, nullptr, nullptr) > 0;
}

// ---- Boxes ----

static void ShowBox(const char* text) {
    typedef int(WINAPI * MessageBoxFn)(HWND, LPCWSTR, LPCWSTR, UINT);
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    // user32 is looked up at run time. If it or the function is missing, the message is dropped
    // without a word, so callers that need a trace must log it themselves.
    MessageBoxFn fn = user32 ? (MessageBoxFn)(void*)GetProcAddress(user32, "MessageBoxW") : nullptr;
    if (!fn) return;
    size_t n = strlen(text) + 1;
    // UTF-16 needs no more units than UTF-8 has bytes (a 2-byte letter becomes 1 unit, a 4-byte
    // one 2), so n units hold the text and its terminator.
    wchar_t* w = static_cast<wchar_t*>(malloc(n * sizeof(wchar_t)));
    if (!w) return;
    if (Wide(text, w, (int)n)) fn(nullptr, w, L"MV8 PC port", 0x10010);
    free(w);
}

// Only the first box of a run is shown.
static void Box(const char* text) {
    if (!sBoxes || sBoxShown) return;
    // Set before the box opens, because ShowBox returns only when the user closes it; an error
    // reported meanwhile must find the flag already set.
    sBoxShown = 1;
    ShowBox(text);
}

// Not limited to one box: the picker may refuse several files in a row, and a later fatal error
// must still get its own box.
static void PickerBox(const char* text) {
    if (sBoxes) ShowBox(text);
}

// The last lines of a log text: trailing line ends dropped, at most `keep` lines.
static const char* PortWinGui_LastLines(const char* text, size_t length, int keep, size_t* outLength) {
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) length--;
    size_t start = length;
    int lines = 0;
    while (start > 0) {
        // Walks back and stops just after the keep-th line end. With "a\nb\nc\n" and keep 2, the
        // last line end is already dropped, the one after b counts 1, the one after a counts 2,
        // and the result is "b\nc" with length 3. A shorter text is returned whole.
        if (text[start - 1] == '\n' && ++lines == keep) break;
        start--;
    }
    *outLength = length - start;
    // Points into the caller's text and is not terminated at the new length, so it must be printed
    // with outLength.
    return text + start;
}

static void BoxWithLog(const char* text) {
    // stdout is buffered, so without this the newest lines, those that explain the error, would be
    // missing from the file read below.
    fflush(stdout);
    fflush(stderr);
    char tail[4096] = "";
    size_t tailLength = 0;
    if (sLogPathW[0]) {
        // The program's own write handle to the log is still open. Without FILE_SHARE_WRITE here
        // this second open would fail with a sharing violation.
        HANDLE h = CreateFileW(sLogPathW, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            LARGE_INTEGER size;
            if (GetFileSizeEx(h, &size)) {
                // Reads the end of the file only: a log of 10000 bytes is read from offset 5905, a
                // shorter one than 4095 from 0.
                LONGLONG from = size.QuadPart > 4095 ? size.QuadPart - 4095 : 0;
                LARGE_INTEGER at;
                at.QuadPart = from;
                DWORD got = 0;
                // One byte less than the buffer, which was zeroed, so the tail stays terminated.
                // Any failure leaves tailLength at 0 and the box simply has no log lines.
                if (SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && ReadFile(h, tail, 4095, &got, nullptr))
                    tailLength = got;
            }
            CloseHandle(h);
        }
    }
    size_t linesLength;
    const char* lines = PortWinGui_LastLines(tail, tailLength, 8, &linesLength);
    // The 128 spare bytes cover both fixed phrases and the terminator. So nothing is cut, n stays
    // below cap, and cap - n cannot wrap around.
    size_t cap = strlen(text) + linesLength + strlen(sLogPath) + 128;
    char* box = static_cast<char*>(malloc(cap));
    if (!box) return Box(text);
    int n = snprintf(box, cap, "%s", text);
    if (linesLength) n += snprintf(box + n, cap - n, "\n\nThe last lines of the log:\n\n%.*s", (int)linesLength, lines);
    if (sLogPath[0]) snprintf(box + n, cap - n, "\n\nThe whole log is in:\n%s", sLogPath);
    Box(box);
    free(box);
}

void Stopped(int code) {
    // Code 0 is a normal end and needs no box. If an earlier error has already shown its box, Box
    // drops this one.
    if (code == 0 || !sBoxes) return;
    char text[96];
    snprintf(text, sizeof text, "MV8 PC port stopped because of an error (exit code %d).", code);
    BoxWithLog(text);
}

void PortWinGui_StartFailed(int) {
    // The code is not used. This takes the one box of the run, so a later call of Stopped stays
    // silent.
    if (sBoxes) BoxWithLog("MV8 PC port could not start the game.");
}

// ---- SDL3.dll that cannot be loaded ----

static LONG CALLBACK DelayLoadFailed(EXCEPTION_POINTERS* ep) {
    DWORD code = ep->ExceptionRecord->ExceptionCode;
    // A vectored handler sees the exceptions of the whole process before the ordinary handlers do.
    // All but these two codes must be passed on, or other code's own handling would break.
    if (code != 0xC06D007E && code != 0xC06D007F) return EXCEPTION_CONTINUE_SEARCH;
    const char* why = code == 0xC06D007E
        ? "SDL3.dll could not be loaded: it must be in the same folder as mv8pc-sdl.exe (it comes with it)."
        : "SDL3.dll is too old: it lacks a function mv8pc-sdl.exe uses (it needs SDL 3.4.2 or later; use the "
          "SDL3.dll that comes with it).";
    PortLog("[win32] %s\n", why);
    if (sBoxes) {
        // Large enough for the longer message together with a full sLogPath of 2079 bytes.
        char text[3000];
        if (sLogPath[0]) snprintf(text, sizeof text, "%s\n\nThe log is in:\n%s", why, sLogPath);
        else snprintf(text, sizeof text, "%s", why);
        Box(text);
    }
    // ExitProcess leaves from inside the handler without going back through main, so the line just
    // logged is written out first.
    fflush(stdout);
    ExitProcess(1);
}

// ---- Log destination ----

static bool ExeFolder(wchar_t* folder, DWORD count, wchar_t* stem, DWORD stemCount) {
    wchar_t path[1040];
    DWORD n = GetModuleFileNameW(nullptr, path, 1040);
    // A path that does not fit is cut and reported as the full buffer size, so n >= 1040 means a
    // cut path and is refused.
    if (n == 0 || n >= 1040) return false;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash) return false;
    *slash = 0;
    // The zero put over the last backslash splits one buffer in two: C:\Games\mv8pc-sdl.exe gives
    // the folder C:\Games and, without its extension, the stem mv8pc-sdl.
    const wchar_t* name = slash + 1;
    // Callers that want only the folder pass null and 0.
    if (stem) {
        _snwprintf(stem, stemCount, L"%ls", name);
        // _snwprintf writes no terminator when the text fills the buffer; the same line follows
        // its other uses here for that reason.
        stem[stemCount - 1] = 0;
        wchar_t* dot = wcsrchr(stem, L'.');
        if (dot) *dot = 0;
    }
    _snwprintf(folder, count, L"%ls", path);
    folder[count - 1] = 0;
    return true;
}

static HANDLE OpenLog(const wchar_t* folder, const wchar_t* stem) {
    _snwprintf(sLogPathW, 520, L"%ls\\%ls.log", folder, stem);
    sLogPathW[519] = 0;
    // CREATE_ALWAYS empties the log of the previous run. Sharing only for reading lets others look
    // at the log, but makes a second running copy fail here with a sharing violation.
    HANDLE h = CreateFileW(sLogPathW, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
        // That second copy gets a name with its process id, such as mv8pc-sdl-4321.log, and so
        // does not wipe the first one's log. Other errors are left to the caller, which tries
        // another folder.
        _snwprintf(sLogPathW, 520, L"%ls\\%ls-%lu.log", folder, stem, GetCurrentProcessId());
        sLogPathW[519] = 0;
        h = CreateFileW(sLogPathW, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE) sLogPathW[0] = 0;
    return h;
}

static void PointStdioAt(HANDLE h) {
    // From here the descriptor owns the handle. It is left open for the whole run, because the
    // standard handles set below refer to it.
    int fd = _open_osfhandle((intptr_t)h, _O_WRONLY | _O_BINARY);
    if (fd < 0) return;
    // A program started without standard handles has streams that refuse to write; opened
    // again (on NUL) they are usable, and then take the log's descriptor.
    freopen("NUL", "wb", stdout);
    freopen("NUL", "wb", stderr);
    // Both streams share one file and one position, so their output follows in the order it is
    // flushed.
    _dup2(fd, _fileno(stdout));
    _dup2(fd, _fileno(stderr));
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetStdHandle(STD_OUTPUT_HANDLE, h);
    SetStdHandle(STD_ERROR_HANDLE, h);
    // stderr is written at once, while stdout keeps its buffer; that is why the error paths flush
    // before they read the log or leave.
    setvbuf(stderr, nullptr, _IONBF, 0);
}

static bool StdoutIsKnown() {
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!h || h == INVALID_HANDLE_VALUE) return false;
    DWORD type = GetFileType(h);
    // A handle value can be present and still lead nowhere; its type is then unknown and it counts
    // as no output.
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

// Must run before the arguments are read, since it takes --console out of argv and lowers argc. It
// then settles where output goes and whether boxes are shown.
void PortWinGui_Start(int* argc, char** argv) {
    bool console = false;
    int out = 1;
    bool onlyPaths = false;
    for (int i = 1; i < *argc; i++) {
        // After "--" an argument named --console is a path and is kept, and so is the "--" itself:
        // "--console -- --console" becomes "-- --console".
        if (!onlyPaths && strcmp(argv[i], "--") == 0) onlyPaths = true;
        if (!onlyPaths && strcmp(argv[i], "--console") == 0) {
            console = true;
            continue;
        }
        argv[out++] = argv[i];
    }
    *argc = out;
    // Keeps the list ended by null, as C programs expect; out is at most the old argc, whose slot
    // held the null before.
    argv[out] = nullptr;

    // Installed ahead of the early returns below, so a missing SDL3.dll is explained in a terminal
    // too.
    AddVectoredExceptionHandler(1, DelayLoadFailed);

    // A terminal, pipe or file already takes the output: streams stay as they are and sBoxes stays
    // 0.
    if (StdoutIsKnown()) return;
    if (console) {
        bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
        if (!attached) AllocConsole();
        freopen("CONOUT$", "w", stdout);
        freopen("CONOUT$", "w", stderr);
        setvbuf(stderr, nullptr, _IONBF, 0);
        // The parent's console stays open after the program ends, so its text can be read there. A
        // console made by AllocConsole closes with the program, so errors need a box as well.
        sBoxes = attached ? 0 : 1;
        return;
    }
    // Set before the log is tried, so errors still get a box when no log file can be made.
    sBoxes = 1;
    wchar_t folder[1040], stem[260];
    if (!ExeFolder(folder, 1040, stem, 260)) return;
    HANDLE h = OpenLog(folder, stem);
    if (h == INVALID_HANDLE_VALUE) {
        wchar_t appData[300];
        DWORD n = GetEnvironmentVariableW(L"APPDATA", appData, 300);
        // A return of 300 or more is the size needed, which means the value did not fit and the
        // buffer cannot be used.
        if (n == 0 || n >= 300) return;
        wchar_t alt[1040];
        _snwprintf(alt, 1040, L"%ls\\mv8pc", appData);
        alt[1039] = 0;
        // The result is ignored: the folder may exist already, and a real failure shows when
        // OpenLog fails in it.
        CreateDirectoryW(alt, nullptr);
        h = OpenLog(alt, stem);
        if (h == INVALID_HANDLE_VALUE) return;
    }
    Utf8(sLogPathW, sLogPath, sizeof sLogPath);
    PointStdioAt(h);
    PortLog("[win32] log file '%s' (mv8pc-sdl.exe has no console; run it with --console to see the log there "
            "instead)\n", sLogPath);
}

// ---- Finding the image ----

static const char* RomProblem(const char* path, char* text, u32 size) {
    // 40 hex digits of a SHA-1 and the terminator.
    char digest[41];
    int kind = PortRomFileKind(path, digest);
    // An empty text means the image is good; callers test the first character of the result.
    text[0] = 0;
    if (kind == ROM_FILE_OK) return text;
    if (kind == ROM_FILE_BAD_SIZE)
        snprintf(text, size, "'%s' has the MV8 (USA) header but not its size, 16,777,216 bytes (16 MiB): an incomplete "
                 "or damaged copy of the ROM. Copy (dump) the ROM from the cartridge again.", path);
    else if (kind == ROM_FILE_BAD_DIGEST)
        snprintf(text, size, "'%s' has the MV8 (USA) header and size, but not the original ROM's contents: its SHA-1 "
                 "is %s, the original's %s. It is a changed ROM (a hack, a translation or a patch) or a damaged copy; "
                 "the port runs only the original MV8 (USA) ROM.", path, digest, PortRomSha1());
    else
        snprintf(text, size, "'%s' is not MV8 (USA): header mismatch (it is not a Morvandell: The Wardstones (USA) "
                 "ROM, or not a ROM at all).", path);
    return text;
}

// Looks for an acceptable image in one folder: 1 found, 2 only a near miss, 0 nothing.
static int FindRomIn(const wchar_t* folder, char* path, u32 size, char* nearMiss, u32 nearSize) {
    nearMiss[0] = 0;
    char candidate[2080];
    char digest[41];
    // Returns 1 and fills `path` for a good image. A file with the right header but wrong size or
    // contents is only noted, and just the first of them is kept; a file with another header
    // leaves no trace.
    auto judge = [&](const wchar_t* name) -> int {
        wchar_t full[1040];
        _snwprintf(full, 1040, L"%ls\\%ls", folder, name);
        full[1039] = 0;
        if (!Utf8(full, candidate, sizeof candidate)) return 0;
        int kind = PortRomFileKind(candidate, digest);
        if (kind == ROM_FILE_OK) {
            snprintf(path, size, "%s", candidate);
            return 1;
        }
        if ((kind == ROM_FILE_BAD_SIZE || kind == ROM_FILE_BAD_DIGEST) && !nearMiss[0])
            snprintf(nearMiss, nearSize, "%s", candidate);
        return 0;
    };
    wchar_t pattern[1040];
    _snwprintf(pattern, 1040, L"%ls\\baserom.hlv", folder);
    pattern[1039] = 0;
    DWORD a = GetFileAttributesW(pattern);
    // baserom.hlv is tried first, so it wins over other good images in the folder, which are
    // otherwise taken in the order the system lists them.
    if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && judge(L"baserom.hlv")) return 1;
    _snwprintf(pattern, 1040, L"%ls\\*.hlv", folder);
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW(pattern, &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            // baserom.hlv may come up a second time here. That changes nothing, since a near miss
            // is recorded only while none is held.
            if (judge(fd.cFileName)) {
                FindClose(find);
                return 1;
            }
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    return nearMiss[0] ? 2 : 0;
}

// 1: `path` and `place` are set. 2: `path` holds a near miss, fit only as the proposal for
// PortWinGui_FindRom, and `place` is untouched. 0: neither is set.
int FindRomNextToExe(char* path, u32 size, const char** place) {
    wchar_t folder[1040];
    if (!ExeFolder(folder, 1040, nullptr, 0)) return 0;
    char nearExe[2080], nearRoms[2080];
    // A near miss next to the exe does not end the search: a good image in roms still wins over
    // it.
    if (FindRomIn(folder, path, size, nearExe, sizeof nearExe) == 1) {
        *place = "next to the exe";
        return 1;
    }
    wchar_t roms[1040];
    _snwprintf(roms, 1040, L"%ls\\roms", folder);
    roms[1039] = 0;
    if (FindRomIn(roms, path, size, nearRoms, sizeof nearRoms) == 1) {
        *place = "in the roms folder";
        return 1;
    }
    const char* nearMiss = nearExe[0] ? nearExe : nearRoms;
    if (!nearMiss[0]) return 0;
    snprintf(path, size, "%s", nearMiss);
    return 2;
}

// The per-user folder for the remembered choice, with a trailing backslash.
static bool UserFolder(wchar_t* out, int count) {
    const wchar_t* fromEnv = _wgetenv(L"MV8PC_USER_DIR");
    // The variable names the folder itself, so no "\mv8pc" is added to it as it is to APPDATA.
    if (fromEnv && *fromEnv) {
        _snwprintf(out, count, L"%ls", fromEnv);
    } else {
        const wchar_t* appData = _wgetenv(L"APPDATA");
        if (!appData || !*appData) return false;
        _snwprintf(out, count, L"%ls", appData);
        out[count - 1] = 0;
        size_t n = wcslen(out);
        while (n > 0 && (out[n - 1] == L'\\' || out[n - 1] == L'/')) out[--n] = 0;
        wcsncat(out, L"\\mv8pc", count - n - 1);
    }
    out[count - 1] = 0;
    size_t n = wcslen(out);
    while (n > 0 && (out[n - 1] == L'\\' || out[n - 1] == L'/')) out[--n] = 0;
    return n > 0;
}

static bool RememberedPath(wchar_t* file, int count) {
    wchar_t folder[1040];
    if (!UserFolder(folder, 1040)) return false;
    _snwprintf(file, count, L"%ls\\rom-path.txt", folder);
    file[count - 1] = 0;
    return true;
}

static bool Remember(const char* path) {
    wchar_t folder[1040], file[1100];
    if (!UserFolder(folder, 1040) || !RememberedPath(file, 1100)) return false;
    // Makes the last folder level only, and one that exists is fine. If it could not be made,
    // opening the file below fails.
    CreateDirectoryW(folder, nullptr);
    FILE* f = _wfopen(file, L"wb");
    if (!f) return false;
    bool ok = fprintf(f, "%s\n", path) > 0;
    // fclose comes first so that it runs even after a failed write; buffered text may meet a full
    // disk only at this point.
    return fclose(f) == 0 && ok;
}

// One answer of the test switch, or null for cancel.
static const char* TestAnswer(const char* list, int index, char* out, u32 size) {
    // Answers are separated by '|'. With "a.hlv|b.hlv|cancel", index 0 gives a.hlv, 1 gives b.hlv,
    // and 2 and beyond give null.
    const char* p = list;
    for (int i = 0; i < index; i++) {
        p = strchr(p, '|');
        if (!p) return nullptr;
        p++;
    }
    const char* end = strchr(p, '|');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    // An empty or too long answer also counts as cancel, which ends the picker loop.
    if (n == 0 || n >= size) return nullptr;
    memcpy(out, p, n);
    out[n] = 0;
    return strcmp(out, "cancel") == 0 ? nullptr : out;
}

typedef BOOL(WINAPI* OpenFileNameFn)(LPOPENFILENAMEW);

// One Open dialog; false on cancel.
static bool AskOpenDialog(OpenFileNameFn open, char* chosen, u32 size) {
    wchar_t file[1040] = L"";
    wchar_t initial[1040];
    if (!ExeFolder(initial, 1040, nullptr, 0)) initial[0] = 0;
    wchar_t roms[1040];
    _snwprintf(roms, 1040, L"%ls\\roms", initial);
    roms[1039] = 0;
    DWORD a = GetFileAttributesW(roms);
    // Opens in the roms folder when there is one, otherwise next to the exe.
    const wchar_t* start = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? roms : initial;
    wchar_t title[128];
    Wide(kPickerTitle, title, 128);
    OPENFILENAMEW ofn;
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    // Pairs of label and pattern, each ended by a zero; the literal's own terminator supplies the
    // second zero that closes the list.
    ofn.lpstrFilter = L"Halvicon ROM (*.hlv)\0*.hlv\0All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 1040;
    ofn.lpstrInitialDir = start[0] ? start : nullptr;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!open(&ofn)) return false;
    return Utf8(file, chosen, size);
}

// Tries the remembered choice, then explains the near miss in `proposal` (null if there is none),
// then asks until a good image is picked. Returns 1 with the path in `chosen`, or 0 on cancel or
// when no dialog can be shown.
int PortWinGui_FindRom(char* chosen, u32 size, const char* proposal) {
    char problem[1400];
    wchar_t rememberedFile[1100];
    if (RememberedPath(rememberedFile, 1100)) {
        FILE* f = _wfopen(rememberedFile, L"rb");
        if (f) {
            char line[2080] = "";
            bool got = fgets(line, sizeof line, f) != nullptr;
            fclose(f);
            line[strcspn(line, "\r\n")] = 0;
            if (got && line[0]) {
                // The remembered file is checked again at each start, since it may have been moved
                // or changed since. A bad one is not an error; the search goes on to the picker.
                if (!RomProblem(line, problem, sizeof problem)[0]) {
                    snprintf(chosen, size, "%s", line);
                    PortLog("[win32] the ROM chosen at an earlier start: '%s' (remembered in rom-path.txt)%s\n", line,
                            proposal ? ", not the hacked or cut-short MV8 file found next to the exe or in roms" : "");
                    return 1;
                }
                PortLog("[win32] the remembered ROM '%s' is gone or no longer the original ROM: asking again\n", line);
            }
        }
    }
    // The test switch answers the dialogs, and nobody is there to close a box.
    const char* test = getenv("MV8PC_TEST_PICK_ROM");
    if (proposal) {
        RomProblem(proposal, problem, sizeof problem);
        PortLog("[win32] the only MV8 file found is not the original ROM (%s): asking for the original\n", problem);
        char text[1500];
        snprintf(text, sizeof text, "%s\n\nChoose your original ROM in the next window, or Cancel to stop.", problem);
        if (!test) PickerBox(text);
    }

    OpenFileNameFn open = nullptr;
    if (!test) {
        // An open dialog would hold up a scripted run for good, so without boxes the search ends
        // here.
        if (!sBoxes) {
            PortLog("[win32] ROM picker not shown: the log is seen (a terminal or a redirect), so nobody may be at the "
                    "window to answer it\n");
            return 0;
        }
        HMODULE dlg = LoadLibraryW(L"comdlg32.dll");
        open = dlg ? (OpenFileNameFn)(void*)GetProcAddress(dlg, "GetOpenFileNameW") : nullptr;
        if (!open) {
            PortLog("[win32] ROM picker: comdlg32's GetOpenFileNameW is not there\n");
            return 0;
        }
    }
    PortLog("[win32] no ROM found: the ROM picker is open (\"%s\")\n", kPickerTitle);
    // `round` picks the next test answer after a refusal, so a list of bad files runs out and ends
    // as cancel. With the dialog, only a good file or Cancel leaves the loop.
    for (int round = 0;; round++) {
        char answer[2080];
        if (test) {
            const char* a = TestAnswer(test, round, answer, sizeof answer);
            PortLog("[win32] ROM picker (MV8PC_TEST_PICK_ROM answer %d): %s\n", round + 1, a ? a : "cancel");
            if (!a) return 0;
        } else if (!AskOpenDialog(open, answer, sizeof answer)) {
            return 0;
        }
        if (RomProblem(answer, problem, sizeof problem)[0]) {
            PortLog("[win32] ROM picker: refused: %s\n", problem);
            char text[1500];
            snprintf(text, sizeof text, "%s\n\nChoose another file, or Cancel.", problem);
            if (!test) PickerBox(text);
            continue;
        }
        snprintf(chosen, size, "%s", answer);
        // Failing to save the choice costs only another question at the next start; the chosen
        // image is used either way.
        if (Remember(answer))
            PortLog("[win32] ROM chosen: '%s' (remembered for the next start; the ROM itself is not copied)\n", answer);
        else
            PortLog("[win32] ROM chosen: '%s' (it could not be remembered)\n", answer);
        return 1;
    }
}

int PortWinGui_NoRom() {
    // Both start empty, so a folder that cannot be found or converted shows as blank in the
    // messages.
    char cwd[1040] = "", exe[1040] = "";
    wchar_t w[1040];
    if (GetCurrentDirectoryW(1040, w)) Utf8(w, cwd, sizeof cwd);
    if (ExeFolder(w, 1040, nullptr, 0)) Utf8(w, exe, sizeof exe);
    PortLog("[win32] no ROM found: no ROM path given, no baserom.hlv in the current folder ('%s'), and no Morvandell: "
            "The Wardstones (USA) .hlv file next to the exe ('%s') or in its roms folder\n", cwd, exe);
    if (sBoxes) {
        char text[2400];
        snprintf(text, sizeof text,
                 "No Morvandell: The Wardstones (USA) ROM was found.\n\nPut your ROM file (.hlv) in the roms folder "
                 "next to mv8pc-sdl.exe:\n%s\\roms\n\n(or in the same folder as mv8pc-sdl.exe), or drop the ROM file "
                 "onto mv8pc-sdl.exe.\n\nThe game is not included: the port runs the ROM of your own cartridge.", exe);
        Box(text);
    }
    return 1;
}
