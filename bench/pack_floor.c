/* The floor for packing: reads every file named in a list into one 1 MiB
 * buffer (open, read, close) and writes the buffer out whenever it is full,
 * as one stream. It checks nothing and writes no list, so no packer can be
 * faster.
 *
 *   pack_floor FILELIST OUTPUT     (FILELIST: one path a line)
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char buf[1 << 20];

int main(int argc, char **argv) {
    FILE *list = argc == 3 ? fopen(argv[1], "r") : NULL;
    int out = argc == 3 ? open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666) : -1;
    if (!list || out < 0) {
        fprintf(stderr, "usage: pack_floor FILELIST OUTPUT\n");
        return 2;
    }
    char path[4096];
    size_t used = 0;
    while (fgets(path, sizeof path, list)) {
        path[strcspn(path, "\n")] = '\0';
        int fd = open(path, O_RDONLY);
        if (fd < 0) goto fail;
        for (;;) {
            if (used == sizeof buf) {
                if (write(out, buf, used) != (ssize_t)used) goto fail;
                used = 0;
            }
            ssize_t n = read(fd, buf + used, sizeof buf - used);
            if (n < 0) goto fail;
            if (n == 0) break;
            used += (size_t)n;
        }
        close(fd);
    }
    if (used && write(out, buf, used) != (ssize_t)used) goto fail;
    return close(out) == 0 ? 0 : 1;
fail:
    perror(path);
    return 1;
}
