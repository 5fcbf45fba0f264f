// A stand-in for the system's tar.exe in the Windows checks: "-xOf ARCHIVE MEMBER" writes
// one member of a zip archive with stored (uncompressed) entries to standard output.
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static unsigned Word(const unsigned char* p, int n) {
    unsigned v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

int main(int argc, char** argv) {
    _setmode(1, _O_BINARY);
    if (argc != 4 || strcmp(argv[1], "-xOf") != 0) return 2;
    FILE* f = fopen(argv[2], "rb");
    if (!f) return 1;
    std::vector<unsigned char> zip;
    unsigned char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) zip.insert(zip.end(), buf, buf + n);
    fclose(f);
    size_t at = 0;
    while (at + 30 <= zip.size() && Word(&zip[at], 4) == 0x04034b50) {
        unsigned method = Word(&zip[at + 8], 2), size = Word(&zip[at + 18], 4);
        unsigned nameLen = Word(&zip[at + 26], 2), extraLen = Word(&zip[at + 28], 2);
        size_t data = at + 30 + nameLen + extraLen;
        if (data + size > zip.size()) return 1;
        if (nameLen == strlen(argv[3]) && memcmp(&zip[at + 30], argv[3], nameLen) == 0) {
            if (method != 0) return 1;
            fwrite(&zip[data], 1, size, stdout);
            return 0;
        }
        at = data + size;
    }
    fprintf(stderr, "tar: %s: Not found in archive\n", argv[3]);
    return 1;
}
