// A stand-in for the system's curl.exe in the Windows checks: it copies file:// addresses
// the way the updater asks curl for them (-o PATH -w ok, or the body to standard output).
// "--hang" keeps its output open and never ends.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    _setmode(1, _O_BINARY);
    const char *out = nullptr, *write = nullptr, *url = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--hang") == 0) {
            printf("x");
            fflush(stdout);
            for (;;) Sleep(1000);
        }
        if ((strcmp(argv[i], "-o") == 0 || strcmp(argv[i], "-w") == 0 || strcmp(argv[i], "-A") == 0 ||
             strcmp(argv[i], "-H") == 0 || strcmp(argv[i], "--max-time") == 0) && i + 1 < argc) {
            if (argv[i][1] == 'o') out = argv[i + 1];
            if (argv[i][1] == 'w') write = argv[i + 1];
            i++;
            continue;
        }
        if (argv[i][0] != '-') url = argv[i];
    }
    if (!url || strncmp(url, "file://", 7) != 0) return 6;
    const char* path = url + 7;
    if (path[0] == '/' && path[2] == ':') path++;   // file:///C:/...
    FILE* in = fopen(path, "rb");
    if (!in) return 37;
    FILE* dest = out ? fopen(out, "wb") : stdout;
    if (!dest) return 23;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, in)) > 0) fwrite(buf, 1, n, dest);
    fclose(in);
    if (out) fclose(dest);
    if (write) printf("%s", write);
    return 0;
}
