/* Starts a program and waits, on one X connection, until it maps a top-level
 * window with the given title; prints the milliseconds from the start (taken
 * just before the fork) and the program's process id:
 *
 *   scalimo_wait_window [-t SECONDS] [-k] [-v] [-f] TITLE PROGRAM [ARG...]
 *
 *   -t  give up after SECONDS (default 30): exit code 3
 *   -k  keep the program running and wait for it to end (signals TERM, INT
 *       and HUP are passed on to it); by default it gets SIGTERM once the
 *       window is there (SIGKILL after 5 s)
 *   -v  log every window the program's session creates and maps, with times,
 *       to standard error
 *   -f  first frame: the time printed is when the window's middle row, read
 *       back from the screen every millisecond once the window is mapped,
 *       first shows a pixel other than the root window's colour at 0,0 (set
 *       the root to one solid colour first, e.g. xsetroot -solid)
 *
 * Exit codes: 0 found, 2 the program ended first, 3 timeout, 1 other errors.
 * The connection is made and the root window watched before the fork, so the
 * time includes nothing of this program's own set-up. */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static struct timespec t0;
static pid_t child = -1;
static int verbose = 0;

static double elapsed_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)(t.tv_sec - t0.tv_sec) * 1e3 + (double)(t.tv_nsec - t0.tv_nsec) / 1e6;
}

static xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static xcb_atom_t net_wm_name;

/* The window's title into buf (UTF-8 _NET_WM_NAME, else WM_NAME); its length,
 * or -1 when it has none. */
static int title_of(xcb_connection_t* c, xcb_window_t w, char* buf, int size) {
    const xcb_atom_t props[2] = {net_wm_name, XCB_ATOM_WM_NAME};
    for (int i = 0; i < 2; ++i) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, props[i], XCB_GET_PROPERTY_TYPE_ANY, 0, 256), NULL);
        if (!r) continue;
        int len = xcb_get_property_value_length(r);
        if (r->type != XCB_ATOM_NONE && r->format == 8) {
            if (len >= size) len = size - 1;
            memcpy(buf, xcb_get_property_value(r), (size_t)len);
            buf[len] = 0;
            free(r);
            return len;
        }
        free(r);
    }
    return -1;
}

static int title_is(xcb_connection_t* c, xcb_window_t w, const char* want, const char* why) {
    char buf[1024];
    const int len = title_of(c, w, buf, sizeof buf);
    if (verbose) fprintf(stderr, "%9.1f ms  %-8s 0x%08x \"%s\"\n", elapsed_ms(), why, w, len < 0 ? "" : buf);
    return len >= 0 && strcmp(buf, want) == 0;
}

/* Mapped windows whose title may still change. */
#define MAX_MAPPED 1024
static xcb_window_t mapped[MAX_MAPPED];
static int n_mapped = 0;

static int is_mapped(xcb_window_t w) {
    for (int i = 0; i < n_mapped; ++i)
        if (mapped[i] == w) return 1;
    return 0;
}
static void set_mapped(xcb_window_t w, int on) {
    for (int i = 0; i < n_mapped; ++i)
        if (mapped[i] == w) {
            if (!on) mapped[i] = mapped[--n_mapped];
            return;
        }
    if (on && n_mapped < MAX_MAPPED) mapped[n_mapped++] = w;
}

static void pass_on(int sig) {
    if (child > 0) kill(child, sig);
}

static int end_child(void) {
    int status = 0;
    kill(child, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) return 0;
        nanosleep(&(struct timespec){0, 10000000}, NULL);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return 0;
}

/* One pixel of a ZPixmap GetImage reply at depth 24/32 as 0xRRGGBB; the
 * byte order of this server's images is taken as LSB first (Xvfb's). */
static uint32_t pixel_at(const uint8_t* d, int i) {
    return (uint32_t)d[4 * i + 2] << 16 | (uint32_t)d[4 * i + 1] << 8 | d[4 * i];
}

/* Polls the window's middle row on the screen every millisecond until a
 * pixel differs from `background`; the time of that poll, or -1 on timeout. */
static double first_frame(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, uint32_t background,
                          double timeout_s) {
    while (elapsed_ms() < timeout_s * 1e3) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), NULL);
        xcb_translate_coordinates_reply_t* t =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), NULL);
        if (g && t && g->width > 0 && g->height > 0) {
            const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            int x0 = t->dst_x, x1 = t->dst_x + g->width, y = t->dst_y + g->height / 2;
            if (x0 < 0) x0 = 0;
            if (x1 > s->width_in_pixels) x1 = s->width_in_pixels;
            if (y >= 0 && y < s->height_in_pixels && x1 > x0) {
                xcb_get_image_reply_t* img =
                    xcb_get_image_reply(c,
                                        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, (int16_t)x0,
                                                      (int16_t)y, (uint16_t)(x1 - x0), 1, ~0u),
                                        NULL);
                int changed = 0;
                if (img && xcb_get_image_data_length(img) >= 4 * (x1 - x0)) {
                    const uint8_t* d = xcb_get_image_data(img);
                    for (int i = 0; i < x1 - x0 && !changed; ++i)
                        changed = pixel_at(d, i) != background;
                }
                free(img);
                if (changed) {
                    free(g);
                    free(t);
                    return elapsed_ms();
                }
            }
        }
        free(g);
        free(t);
        nanosleep(&(struct timespec){0, 1000000}, NULL);
    }
    return -1;
}

static void usage(void) {
    fprintf(stderr, "usage: scalimo_wait_window [-t SECONDS] [-k] [-v] [-f] TITLE PROGRAM [ARG...]\n");
    exit(1);
}

int main(int argc, char* argv[]) {
    double timeout_s = 30;
    int keep = 0, frame = 0;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (strcmp(argv[i], "-t") == 0 && i + 1 < argc)
            timeout_s = atof(argv[++i]);
        else if (strcmp(argv[i], "-k") == 0)
            keep = 1;
        else if (strcmp(argv[i], "-v") == 0)
            verbose = 1;
        else if (strcmp(argv[i], "-f") == 0)
            frame = 1;
        else
            usage();
    }
    if (argc - i < 2) usage();
    const char* want = argv[i];
    char** program = argv + i + 1;

    int screen_no = 0;
    xcb_connection_t* c = xcb_connect(NULL, &screen_no);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "scalimo_wait_window: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int s = 0; s < screen_no; ++s)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    net_wm_name = intern(c, "_NET_WM_NAME");
    const uint32_t root_mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* err =
        xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &root_mask));
    if (err) {
        fprintf(stderr, "scalimo_wait_window: cannot watch the root window\n");
        return 1;
    }

    uint32_t background = 0;
    if (frame) {
        xcb_get_image_reply_t* img =
            xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0, 1, 1, ~0u), NULL);
        if (!img || xcb_get_image_data_length(img) < 4) {
            fprintf(stderr, "scalimo_wait_window: cannot read the screen\n");
            return 1;
        }
        background = pixel_at(xcb_get_image_data(img), 0);
        free(img);
    }

    fflush(NULL);
    clock_gettime(CLOCK_MONOTONIC, &t0);
    child = fork();
    if (child < 0) {
        perror("fork");
        return 1;
    }
    if (child == 0) {
        close(xcb_get_file_descriptor(c));
        execvp(program[0], program);
        fprintf(stderr, "scalimo_wait_window: cannot run %s: %s\n", program[0], strerror(errno));
        _exit(127);
    }

    const int fd = xcb_get_file_descriptor(c);
    int found = 0;
    xcb_window_t window = XCB_NONE;
    while (!found) {
        xcb_generic_event_t* ev;
        while (!found && (ev = xcb_poll_for_event(c)) != NULL) {
            switch (ev->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const xcb_create_notify_event_t* e = (const xcb_create_notify_event_t*)ev;
                if (e->parent != root) break;
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, e->window, XCB_CW_EVENT_MASK, &mask);
                if (verbose)
                    fprintf(stderr, "%9.1f ms  created  0x%08x %ux%u%s\n", elapsed_ms(), e->window, e->width,
                            e->height, e->override_redirect ? " override-redirect" : "");
                /* Mapped before the selection took effect: no MapNotify comes. */
                xcb_get_window_attributes_reply_t* a =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, e->window), NULL);
                if (a && a->map_state != XCB_MAP_STATE_UNMAPPED) {
                    set_mapped(e->window, 1);
                    found = title_is(c, e->window, want, "mapped");
                    if (found) window = e->window;
                }
                free(a);
                break;
            }
            case XCB_MAP_NOTIFY: {
                const xcb_map_notify_event_t* e = (const xcb_map_notify_event_t*)ev;
                if (e->event != e->window || is_mapped(e->window)) break; /* the root's copy: frames */
                set_mapped(e->window, 1);
                found = title_is(c, e->window, want, "mapped");
                if (found) window = e->window;
                break;
            }
            case XCB_UNMAP_NOTIFY: {
                const xcb_unmap_notify_event_t* e = (const xcb_unmap_notify_event_t*)ev;
                if (e->event == e->window) set_mapped(e->window, 0);
                break;
            }
            case XCB_DESTROY_NOTIFY:
                set_mapped(((const xcb_destroy_notify_event_t*)ev)->window, 0);
                break;
            case XCB_PROPERTY_NOTIFY: {
                const xcb_property_notify_event_t* e = (const xcb_property_notify_event_t*)ev;
                if ((e->atom == net_wm_name || e->atom == XCB_ATOM_WM_NAME) && is_mapped(e->window)) {
                    found = title_is(c, e->window, want, "renamed");
                    if (found) window = e->window;
                }
                break;
            }
            default:
                break; /* errors: windows gone before they were looked at */
            }
            free(ev);
        }
        if (found) break;
        if (xcb_connection_has_error(c)) {
            fprintf(stderr, "scalimo_wait_window: lost the display\n");
            end_child();
            return 1;
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "scalimo_wait_window: %s ended before its window appeared\n", program[0]);
            return 2;
        }
        const double left = timeout_s * 1e3 - elapsed_ms();
        if (left <= 0) {
            fprintf(stderr, "scalimo_wait_window: no window \"%s\" after %.0f s\n", want, timeout_s);
            end_child();
            return 3;
        }
        /* Wake up now and then to notice a program that ended. */
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, left < 50 ? (int)left + 1 : 50);
    }

    double ms = elapsed_ms();
    if (frame) {
        ms = first_frame(c, root, window, background, timeout_s);
        if (ms < 0) {
            fprintf(stderr, "scalimo_wait_window: the window of \"%s\" shows nothing after %.0f s\n", want,
                    timeout_s);
            end_child();
            return 3;
        }
    }
    printf("%.1f %d\n", ms, (int)child);
    fflush(stdout);
    xcb_disconnect(c);
    if (!keep) return end_child();

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = pass_on;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);
    sigaction(SIGHUP, &sa, NULL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
