/* A screen-cast stand-in for the tests: one PipeWire video source of
 * WIDTH x HEIGHT in BGRx, FPS frames a second (default ten), with cursor
 * metadata.
 *
 *   cast_producer NAME WIDTH HEIGHT CURSOR_FILE NODE_FILE [FPS]
 *
 * Left of x = 800 each frame is #336699; from there on the pixel at
 * (x, y) is red x & 255, green y & 255, blue 0x40. CURSOR_FILE holds "X Y"
 * (the cursor's position in the frame) or "none"; it is read for every
 * frame. The node's id is written to NODE_FILE once the stream is ready.
 * Ends with the PipeWire connection or on SIGTERM.
 *
 * With CAST_PRODUCER_SHRINK=1 in the environment the producer allocates its
 * buffers itself, in memfds without seals, and truncates them to nothing
 * after three seconds (as a hostile producer could): a reader of such
 * memory that does not check it gets SIGBUS.
 *
 * CAST_PRODUCER_COLOR_FILE names a file holding the colour left of x = 800
 * as "RRGGBB" (hex), read for every frame; #336699 while it is missing.
 *
 * With CAST_PRODUCER_ON_CHANGE=1 the producer sends as a compositor does:
 * a frame only when its picture changed (the first one, a new colour), with
 * the changed part in the frame's damage metadata, and a buffer without
 * pixels (chunk size 0) when only the cursor moved; nothing while nothing
 * changes. The frames sent are counted on standard error. */
#define _GNU_SOURCE
#include <pipewire/pipewire.h>
#include <signal.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

struct producer {
    struct pw_main_loop* loop;
    struct pw_stream* stream;
    struct spa_hook listener;
    struct spa_source* timer;
    int width, height, fps;
    const char *cursor_file, *node_file;
    int node_written;
    int shrink, frames, shrunk;
    int fds[16];
    int n_fds;
    int on_change, sent_any;
    unsigned color, sent_color;
    int sent_cursor_known, sent_x, sent_y;
    long frames_sent, cursor_only_sent;
};

static unsigned read_color(void) {
    const char* file = getenv("CAST_PRODUCER_COLOR_FILE");
    unsigned c = 0x336699;
    FILE* f = file ? fopen(file, "r") : NULL;
    if (f) {
        unsigned v;
        if (fscanf(f, "%6x", &v) == 1) c = v;
        fclose(f);
    }
    return c;
}

static void draw(struct producer* p, uint8_t* dst, int stride) {
    for (int y = 0; y < p->height; ++y) {
        uint8_t* row = dst + (size_t)y * stride;
        for (int x = 0; x < p->width; ++x) {
            uint8_t* px = row + x * 4;
            if (x < 800) {
                px[0] = (uint8_t)(p->color & 0xFF);
                px[1] = (uint8_t)((p->color >> 8) & 0xFF);
                px[2] = (uint8_t)((p->color >> 16) & 0xFF);
            } else {
                px[0] = 0x40;
                px[1] = (uint8_t)y;
                px[2] = (uint8_t)x;
            }
            px[3] = 0;
        }
    }
}

static void on_timeout(void* data, uint64_t expirations) {
    struct producer* p = data;
    (void)expirations;
    int x = 0, y = 0, known = 0;
    {
        FILE* f = fopen(p->cursor_file, "r");
        known = f && fscanf(f, "%d %d", &x, &y) == 2;
        if (f) fclose(f);
    }
    p->color = read_color();
    int picture = 1; /* new pixels in this buffer */
    if (p->on_change) {
        int cursor_moved = known != p->sent_cursor_known || (known && (x != p->sent_x || y != p->sent_y));
        picture = !p->sent_any || p->color != p->sent_color;
        if (!picture && !cursor_moved) return; /* no buffer taken: nothing is sent */
    }
    struct pw_buffer* b = pw_stream_dequeue_buffer(p->stream);
    if (!b) return;
    struct spa_buffer* buf = b->buffer;
    struct spa_data* d = &buf->datas[0];
    if (!d->data) {
        pw_stream_queue_buffer(p->stream, b);
        return;
    }
    int stride = p->width * 4;
    if (p->shrink && !p->shrunk && ++p->frames > 3 * p->fps) {
        for (int i = 0; i < p->n_fds; ++i)
            if (ftruncate(p->fds[i], 0) != 0) perror("ftruncate");
        p->shrunk = 1;
        fprintf(stderr, "buffers truncated\n");
    }
    if (!p->shrunk && picture) draw(p, d->data, stride);
    d->chunk->offset = 0;
    d->chunk->stride = stride;
    d->chunk->size = picture ? (uint32_t)(stride * p->height) : 0;
    struct spa_meta* damage = spa_buffer_find_meta(buf, SPA_META_VideoDamage);
    if (p->on_change && !p->sent_any) fprintf(stderr, "damage metadata: %s\n", damage ? "yes" : "no");
    if (damage && damage->size >= 2 * sizeof(struct spa_meta_region)) {
        /* The whole frame first, then only the part whose colour changes;
         * an empty region ends the list. */
        struct spa_meta_region* r = damage->data;
        int whole = !p->sent_any;
        r[0].region.position.x = 0;
        r[0].region.position.y = 0;
        r[0].region.size.width = (uint32_t)(whole ? p->width : (p->width < 800 ? p->width : 800));
        r[0].region.size.height = (uint32_t)p->height;
        r[1].region.size.width = r[1].region.size.height = 0;
        r[1].region.position.x = r[1].region.position.y = 0;
        if (!picture) r[0].region.size.width = r[0].region.size.height = 0;
    }
    if (picture) {
        p->sent_any = 1;
        p->sent_color = p->color;
        ++p->frames_sent;
    } else {
        ++p->cursor_only_sent;
    }
    p->sent_cursor_known = known;
    p->sent_x = x;
    p->sent_y = y;
    if (p->on_change)
        fprintf(stderr, "sent: %ld frames, %ld cursor moves\n", p->frames_sent, p->cursor_only_sent);
    struct spa_meta_cursor* c = spa_buffer_find_meta_data(buf, SPA_META_Cursor, sizeof(*c));
    if (c) {
        c->id = known ? 1 : 0;
        c->position.x = x;
        c->position.y = y;
        c->hotspot.x = c->hotspot.y = 0;
        c->bitmap_offset = 0;
    }
    pw_stream_queue_buffer(p->stream, b);
}

static void on_state(void* data, enum pw_stream_state old, enum pw_stream_state state, const char* error) {
    struct producer* p = data;
    (void)old;
    (void)error;
    /* Losing the connection ends the loop, and main then cleans up and exits. */
    if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) {
        pw_main_loop_quit(p->loop);
        return;
    }
    /* The id is invalid until the server has created the node, so earlier state changes pass by
       here. */
    if (!p->node_written && pw_stream_get_node_id(p->stream) != SPA_ID_INVALID) {
        FILE* f = fopen(p->node_file, "w");
        if (f) {
            fprintf(f, "%u\n", pw_stream_get_node_id(p->stream));
            fclose(f);
            p->node_written = 1;
        }
    }
    if (state == PW_STREAM_STATE_STREAMING) {
        /* A first delay of zero would disarm the timer, so one nanosecond stands for "at once". At
           10 frames a second the interval is 100000000 ns. */
        struct timespec first = {0, 1}, every = {0, SPA_NSEC_PER_SEC / p->fps};
        pw_loop_update_timer(pw_main_loop_get_loop(p->loop), p->timer, &first, &every, false);
    } else if (state == PW_STREAM_STATE_PAUSED) {
        /* No times at all disarm the timer: nothing is drawn while the stream is paused. */
        pw_loop_update_timer(pw_main_loop_get_loop(p->loop), p->timer, NULL, NULL, false);
    }
}

static void on_param(void* data, uint32_t id, const struct spa_pod* param) {
    struct producer* p = data;
    if (!param || id != SPA_PARAM_Format) return;
    uint8_t buffer[1024];
    struct spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const struct spa_pod* params[3];
    int stride = p->width * 4;
    params[0] = spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
        SPA_POD_Int(stride * p->height), SPA_PARAM_BUFFERS_stride, SPA_POD_Int(stride),
        SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int(1 << SPA_DATA_MemFd));
    params[1] = spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
        SPA_PARAM_META_size,
        SPA_POD_Int(sizeof(struct spa_meta_cursor) + sizeof(struct spa_meta_bitmap) + 64 * 64 * 4));
    int n = 2;
    if (p->on_change)
        params[n++] = spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
            SPA_POD_Id(SPA_META_VideoDamage), SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(sizeof(struct spa_meta_region) * 4, sizeof(struct spa_meta_region) * 2,
                                     sizeof(struct spa_meta_region) * 16));
    pw_stream_update_params(p->stream, params, n);
}

/* Buffers of the producer's own: memfds that nobody sealed. */
static void on_add_buffer(void* data, struct pw_buffer* b) {
    struct producer* p = data;
    struct spa_data* d = &b->buffer->datas[0];
    size_t size = (size_t)p->width * 4 * p->height;
    int fd = memfd_create("cast-producer", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0) return;
    void* mem = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem == MAP_FAILED) return;
    d->type = SPA_DATA_MemFd;
    d->flags = SPA_DATA_FLAG_READWRITE;
    d->fd = fd;
    d->mapoffset = 0;
    d->maxsize = (uint32_t)size;
    d->data = mem;
    if (p->n_fds < 16) p->fds[p->n_fds++] = fd;
}

static const struct pw_stream_events events = {
    PW_VERSION_STREAM_EVENTS,
    .state_changed = on_state,
    .param_changed = on_param,
};
static const struct pw_stream_events own_buffer_events = {
    PW_VERSION_STREAM_EVENTS,
    .state_changed = on_state,
    .param_changed = on_param,
    .add_buffer = on_add_buffer,
};

/* Read by on_signal, so main sets it before it registers the signals. */
static struct producer* the;
static void on_signal(void* data, int signal) {
    (void)data;
    (void)signal;
    /* The loop delivers signals as ordinary events, so this call does not run inside a real signal
       handler. */
    pw_main_loop_quit(the->loop);
}

int main(int argc, char* argv[]) {
    if (argc != 6 && argc != 7) {
        fprintf(stderr, "usage: %s NAME WIDTH HEIGHT CURSOR_FILE NODE_FILE [FPS]\n", argv[0]);
        return 2;
    }
    struct producer p = {0};
    the = &p;
    p.width = atoi(argv[2]);
    p.height = atoi(argv[3]);
    p.cursor_file = argv[4];
    p.node_file = argv[5];
    p.fps = argc == 7 ? atoi(argv[6]) : 10;
    if (p.fps < 1 || p.fps > 100) p.fps = 10;
    p.on_change = getenv("CAST_PRODUCER_ON_CHANGE") && atoi(getenv("CAST_PRODUCER_ON_CHANGE")) == 1;
    p.shrink = getenv("CAST_PRODUCER_SHRINK") && atoi(getenv("CAST_PRODUCER_SHRINK")) == 1;
    pw_init(&argc, &argv);
    p.loop = pw_main_loop_new(NULL);
    struct pw_loop* loop = pw_main_loop_get_loop(p.loop);
    pw_loop_add_signal(loop, SIGTERM, on_signal, &p);
    pw_loop_add_signal(loop, SIGINT, on_signal, &p);
    p.timer = pw_loop_add_timer(loop, on_timeout, &p);
    p.stream = pw_stream_new_simple(
        loop, argv[1], pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_NODE_NAME, argv[1], NULL),
        p.shrink ? &own_buffer_events : &events, &p);
    uint8_t buffer[1024];
    struct spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    struct spa_rectangle size = SPA_RECTANGLE((uint32_t)p.width, (uint32_t)p.height);
    struct spa_fraction rate = SPA_FRACTION(0, 1), max = SPA_FRACTION((uint32_t)p.fps, 1);
    const struct spa_pod* params[1];
    params[0] = spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
        SPA_FORMAT_VIDEO_format, SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size,
        SPA_POD_Rectangle(&size), SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate),
        SPA_FORMAT_VIDEO_maxFramerate, SPA_POD_Fraction(&max));
    pw_stream_connect(p.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                      PW_STREAM_FLAG_DRIVER |
                          (p.shrink ? PW_STREAM_FLAG_ALLOC_BUFFERS : PW_STREAM_FLAG_MAP_BUFFERS),
                      params, 1);
    pw_main_loop_run(p.loop);
    pw_stream_destroy(p.stream);
    pw_main_loop_destroy(p.loop);
    pw_deinit();
    return 0;
}
