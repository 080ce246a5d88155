#include "platform/wayland/PipeWireStream.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <unistd.h>

namespace {

// The few libpipewire functions the streams use, looked up in the library
// loaded at run time. The spa_ helpers are inline in the headers.
struct PwApi {
    void (*init)(int*, char***);
    pw_thread_loop* (*thread_loop_new)(const char*, const spa_dict*);
    int (*thread_loop_start)(pw_thread_loop*);
    void (*thread_loop_stop)(pw_thread_loop*);
    void (*thread_loop_destroy)(pw_thread_loop*);
    void (*thread_loop_lock)(pw_thread_loop*);
    void (*thread_loop_unlock)(pw_thread_loop*);
    pw_loop* (*thread_loop_get_loop)(pw_thread_loop*);
    pw_context* (*context_new)(pw_loop*, pw_properties*, size_t);
    void (*context_destroy)(pw_context*);
    pw_core* (*context_connect_fd)(pw_context*, int, pw_properties*, size_t);
    int (*core_disconnect)(pw_core*);
    pw_stream* (*stream_new)(pw_core*, const char*, pw_properties*);
    void (*stream_add_listener)(pw_stream*, spa_hook*, const pw_stream_events*, void*);
    int (*stream_connect)(pw_stream*, spa_direction, uint32_t, pw_stream_flags, const spa_pod**, uint32_t);
    int (*stream_update_params)(pw_stream*, const spa_pod**, uint32_t);
    pw_buffer* (*stream_dequeue_buffer)(pw_stream*);
    int (*stream_queue_buffer)(pw_stream*, pw_buffer*);
    void (*stream_destroy)(pw_stream*);
    pw_properties* (*properties_new)(const char*, ...);
};

const PwApi* api() {
    static const PwApi* const loaded = []() -> const PwApi* {
        void* lib = dlopen("libpipewire-0.3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static PwApi a;
        bool ok = true;
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            ok = ok && fn;
        };
        get(a.init, "pw_init");
        get(a.thread_loop_new, "pw_thread_loop_new");
        get(a.thread_loop_start, "pw_thread_loop_start");
        get(a.thread_loop_stop, "pw_thread_loop_stop");
        get(a.thread_loop_destroy, "pw_thread_loop_destroy");
        get(a.thread_loop_lock, "pw_thread_loop_lock");
        get(a.thread_loop_unlock, "pw_thread_loop_unlock");
        get(a.thread_loop_get_loop, "pw_thread_loop_get_loop");
        get(a.context_new, "pw_context_new");
        get(a.context_destroy, "pw_context_destroy");
        get(a.context_connect_fd, "pw_context_connect_fd");
        get(a.core_disconnect, "pw_core_disconnect");
        get(a.stream_new, "pw_stream_new");
        get(a.stream_add_listener, "pw_stream_add_listener");
        get(a.stream_connect, "pw_stream_connect");
        get(a.stream_update_params, "pw_stream_update_params");
        get(a.stream_dequeue_buffer, "pw_stream_dequeue_buffer");
        get(a.stream_queue_buffer, "pw_stream_queue_buffer");
        get(a.stream_destroy, "pw_stream_destroy");
        get(a.properties_new, "pw_properties_new");
        if (!ok) return nullptr; // the library stays loaded: it may not be unloaded safely
        a.init(nullptr, nullptr);
        return &a;
    }();
    return loaded;
}

PixelFormat fromSpa(uint32_t f) {
    switch (f) {
    case SPA_VIDEO_FORMAT_BGRx:
        return PixelFormat::BGRx;
    case SPA_VIDEO_FORMAT_BGRA:
        return PixelFormat::BGRA;
    case SPA_VIDEO_FORMAT_RGBx:
        return PixelFormat::RGBx;
    case SPA_VIDEO_FORMAT_RGBA:
        return PixelFormat::RGBA;
    case SPA_VIDEO_FORMAT_xRGB:
        return PixelFormat::xRGB;
    case SPA_VIDEO_FORMAT_ARGB:
        return PixelFormat::ARGB;
    case SPA_VIDEO_FORMAT_xBGR:
        return PixelFormat::xBGR;
    case SPA_VIDEO_FORMAT_ABGR:
        return PixelFormat::ABGR;
    default:
        return PixelFormat::Unknown;
    }
}

constexpr int MaxFps = 25;

// Whether the memory of a buffer stays as long as it is mapped. A memfd
// that its producer could still shrink would end the program with SIGBUS at
// the next read; PipeWire's and Mutter's memfds are sealed against that.
bool steadyMemory(const spa_data& d) {
    if (d.type != SPA_DATA_MemFd) return true; // mapped by PipeWire from its own pool
    if (d.fd < 0) return false;
    const int seals = ::fcntl(int(d.fd), F_GET_SEALS);
    return seals >= 0 && (seals & F_SEAL_SHRINK);
}

// The largest cursor bitmap whose room the metadata may take.
constexpr int MaxCursorSide = 1024;

// The damage rectangles a frame's metadata may hold.
constexpr int MaxDamageRects = 16;

// The damage of a buffer (frame pixels of the picture that starts at
// `origin` of the buffer), or nothing when it gives none: the whole frame.
std::optional<QVector<QRect>> damageOf(spa_buffer* buf, QPoint origin) {
    spa_meta* m = spa_buffer_find_meta(buf, SPA_META_VideoDamage);
    if (!m) return std::nullopt;
    QVector<QRect> rects;
    spa_meta_region* r;
    spa_meta_for_each(r, m) {
        if (!spa_meta_region_is_valid(r) || rects.size() >= MaxDamageRects) break;
        rects.append(QRect(r->region.position.x, r->region.position.y,
                           int(std::min<uint32_t>(r->region.size.width, 65535)),
                           int(std::min<uint32_t>(r->region.size.height, 65535)))
                         .translated(-origin));
    }
    if (rects.isEmpty()) return std::nullopt; // a new frame that says nothing of where
    return rects;
}

// Room for the cursor metadata with a square ARGB bitmap of side n.
constexpr int cursorMetaSize(int n) {
    return int(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) + n * n * 4;
}

} // namespace

// Lives on the GUI thread; the streams' thread posts a call to it when
// something new came, and it hands the news to the desktop there.
class CastNotifier : public QObject {
  public:
    std::function<void()> handler;
};

struct PipeWireStreams::Impl {
    struct Stream {
        Impl* owner = nullptr;
        pw_stream* stream = nullptr;
        spa_hook listener{};
        PixelFormat format = PixelFormat::Unknown;
        QSize announced;
        // Guarded by the owner's mutex.
        // The newest frame: its buffer is held back from the producer until a
        // newer frame comes, so reading it needs no copy.
        pw_buffer* held = nullptr;
        std::optional<FrameView> frame;
        std::optional<CursorMeta> cursor;
        bool ended = false;
        bool returning = false; // a held buffer was queued back as the streams end
        quint32 node = 0;
        int index = 0;                          // in the owner's streams
        const spa_pod* connectParams = nullptr; // the format asked for, until connected
        std::vector<uint8_t> podBuffer;
    };
    const PwApi* pw = nullptr;
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    std::vector<std::unique_ptr<Stream>> streams;
    mutable std::mutex mutex;
    // Tells when a stream's node goes away (the cast stopped, its monitor
    // unplugged): the stream alone would wait for it to come back.
    pw_registry* registry = nullptr;
    spa_hook registryListener{};
    // The video nodes that exist, until the streams are connected: a stream
    // goes only to the node the portal named, never (through the session
    // manager's fallback) to another video source.
    spa_hook coreListener{};
    int syncSeq = -1;
    std::vector<uint32_t> videoNodes;
    bool connected = false;
    // While the streams end: the held buffers go back, and the next cycle
    // of each stream hands them to the producer.
    bool closing = false;
    std::condition_variable returned;
    // What changed since the GUI thread last took it (guarded by the mutex),
    // and who is told of it.
    CastChanges changes;
    CastNotifier* notifier = nullptr;

    // With the mutex held: a report of what was added to `changes` is posted
    // to the GUI thread, unless one is waiting to be read there already.
    void post(bool asked) {
        if (!asked || !notifier || closing) return;
        QMetaObject::invokeMethod(
            notifier,
            [n = notifier] {
                if (n->handler) n->handler();
            },
            Qt::QueuedConnection);
    }

    static void onGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t,
                         const spa_dict* props) {
        auto* d = static_cast<Impl*>(data);
        if (d->connected || !type || std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0) return;
        const char* mediaClass = props ? spa_dict_lookup(props, PW_KEY_MEDIA_CLASS) : nullptr;
        if (mediaClass && std::strstr(mediaClass, "Video")) d->videoNodes.push_back(id);
    }

    // Every node that existed when the streams were opened is known now:
    // connect each stream to its node, if that is a video node.
    static void onCoreDone(void* data, uint32_t id, int seq) {
        auto* d = static_cast<Impl*>(data);
        if (id != PW_ID_CORE || seq != d->syncSeq || d->connected) return;
        d->connected = true;
        for (auto& s : d->streams) {
            const bool exists =
                std::find(d->videoNodes.begin(), d->videoNodes.end(), s->node) != d->videoNodes.end();
            const bool ok =
                exists && s->connectParams &&
                d->pw->stream_connect(s->stream, SPA_DIRECTION_INPUT, s->node,
                                      // Each frame taken on PipeWire's data thread
                                      // as it comes.
                                      pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT |
                                                      PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS),
                                      &s->connectParams, 1) >= 0;
            if (!ok) {
                std::lock_guard<std::mutex> lock(d->mutex);
                s->ended = true;
            }
        }
        d->videoNodes.clear();
    }

    static void onGlobalRemove(void* data, uint32_t id) {
        auto* d = static_cast<Impl*>(data);
        std::lock_guard<std::mutex> lock(d->mutex);
        for (auto& s : d->streams)
            if (s->node == id && !s->ended) {
                s->ended = true;
                d->post(d->changes.addEnd());
            }
    }

    static void onStateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
        auto* s = static_cast<Stream*>(data);
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) {
            std::lock_guard<std::mutex> lock(s->owner->mutex);
            if (!s->ended) s->owner->post(s->owner->changes.addEnd());
            s->ended = true;
        }
    }

    static void onParamChanged(void* data, uint32_t id, const spa_pod* param) {
        auto* s = static_cast<Stream*>(data);
        if (!param || id != SPA_PARAM_Format) return;
        spa_video_info_raw info{};
        if (spa_format_video_raw_parse(param, &info) < 0) return;
        {
            // Frames are taken on PipeWire's data thread.
            std::lock_guard<std::mutex> lock(s->owner->mutex);
            s->format = fromSpa(info.format);
            s->announced = QSize(int(info.size.width), int(info.size.height));
        }
        // Shared memory only, the buffers mapped for us; the cursor's
        // position in the metadata (its bitmap is not read, but its room is
        // what the compositor offers: Mutter's is 384 x 384, fixed), and the
        // part of the frame that holds the picture.
        uint8_t buffer[1024];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
        const spa_pod* params[4];
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
        params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
            SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(cursorMetaSize(64), cursorMetaSize(1), cursorMetaSize(MaxCursorSide))));
        params[2] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
            SPA_POD_Id(SPA_META_VideoCrop), SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_region))));
        // Where a frame changed, so that only a change there wakes a reader.
        params[3] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
            SPA_POD_Id(SPA_META_VideoDamage), SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(int(sizeof(spa_meta_region)) * MaxDamageRects,
                                     int(sizeof(spa_meta_region)),
                                     int(sizeof(spa_meta_region)) * MaxDamageRects)));
        s->owner->pw->stream_update_params(s->stream, params, 4);
    }

    // A buffer taken away (the format changes, the stream stops) is no
    // longer read.
    static void onRemoveBuffer(void* data, pw_buffer* b) {
        auto* s = static_cast<Stream*>(data);
        std::lock_guard<std::mutex> lock(s->owner->mutex);
        if (s->held != b) return;
        s->held = nullptr;
        s->frame.reset();
    }

    static void onProcess(void* data) {
        auto* s = static_cast<Stream*>(data);
        const PwApi* pw = s->owner->pw;
        // Only the newest buffer counts; older ones go back at once.
        pw_buffer* newest = nullptr;
        while (pw_buffer* b = pw->stream_dequeue_buffer(s->stream)) {
            if (newest) pw->stream_queue_buffer(s->stream, newest);
            newest = b;
        }
        {
            std::lock_guard<std::mutex> lock(s->owner->mutex);
            if (s->owner->closing) {
                // The held buffer went back before this cycle, which hands it
                // to the producer.
                if (newest) pw->stream_queue_buffer(s->stream, newest);
                s->returning = false;
                s->owner->returned.notify_all();
                return;
            }
        }
        if (!newest) return;
        if (pw_buffer* done = take(s, newest)) pw->stream_queue_buffer(s->stream, done);
    }

    // The frame and cursor of one buffer. A frame whose layout does not fit
    // its memory, in memory we did not ask for, or marked corrupted is
    // skipped; a buffer without new pixels may still move the cursor.
    // Takes the frame and cursor of one buffer and returns the buffer that
    // goes back to the producer: this one, or the frame held until now. A
    // frame whose layout does not fit its memory, in memory we did not ask
    // for, or marked corrupted is skipped; a buffer without new pixels may
    // still move the cursor.
    static pw_buffer* take(Stream* s, pw_buffer* b) {
        std::lock_guard<std::mutex> lock(s->owner->mutex);
        spa_buffer* buf = b->buffer;
        std::optional<CursorMeta> cursor;
        if (auto* c = static_cast<spa_meta_cursor*>(
                spa_buffer_find_meta_data(buf, SPA_META_Cursor, sizeof(spa_meta_cursor))))
            cursor = CursorMeta{c->id, QPoint(c->position.x, c->position.y)};
        std::optional<FrameView> view;
        QPoint origin(0, 0); // of the picture in the buffer
        if (buf->n_datas >= 1) {
            const spa_data& d = buf->datas[0];
            if ((d.type == SPA_DATA_MemFd || d.type == SPA_DATA_MemPtr) && d.data && d.chunk &&
                !(d.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) && d.chunk->size > 0 && steadyMemory(d)) {
                FrameLayout l;
                l.format = s->format;
                l.width = s->announced.width();
                l.height = s->announced.height();
                l.stride = chunkStride(d.chunk->stride, l.width);
                l.offset = d.chunk->offset;
                l.size = d.chunk->size;
                if (auto* crop = static_cast<spa_meta_region*>(
                        spa_buffer_find_meta_data(buf, SPA_META_VideoCrop, sizeof(spa_meta_region)))) {
                    const QRect c(crop->region.position.x, crop->region.position.y,
                                  int(std::min<uint32_t>(crop->region.size.width, 65535)),
                                  int(std::min<uint32_t>(crop->region.size.height, 65535)));
                    const FrameLayout whole = l;
                    l = cropped(l, c);
                    if (l.offset != whole.offset || l.width != whole.width || l.height != whole.height)
                        origin = c.topLeft();
                }
                view = FrameView::make(static_cast<const uchar*>(d.data), d.maxsize, l);
            }
        }
        if (cursor) {
            const bool moved =
                !s->cursor || s->cursor->id != cursor->id || s->cursor->position != cursor->position;
            s->cursor = cursor;
            if (moved) s->owner->post(s->owner->changes.addCursor(s->index));
        }
        if (!view) return b;
        pw_buffer* done = s->held;
        s->held = b;
        s->frame = view;
        s->owner->post(s->owner->changes.addFrame(s->index, view->size(), damageOf(buf, origin)));
        return done;
    }

    // Gives every held buffer back to its producer, and waits a little for
    // the cycle that passes it on: a producer has only so many buffers, and
    // one kept by a stream that ended would be lost to it.
    void returnHeldBuffers() {
        if (!loop) return;
        pw->thread_loop_lock(loop);
        bool any = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            closing = true;
            for (auto& s : streams)
                if (s->held) {
                    pw->stream_queue_buffer(s->stream, s->held);
                    s->held = nullptr;
                    s->frame.reset();
                    s->returning = !s->ended;
                    any = any || s->returning;
                }
        }
        pw->thread_loop_unlock(loop);
        if (!any) return;
        std::unique_lock<std::mutex> lock(mutex);
        returned.wait_for(lock, std::chrono::milliseconds(250), [this] {
            for (const auto& s : streams)
                if (s->returning && !s->ended) return false;
            return true;
        });
    }

    ~Impl() {
        returnHeldBuffers();
        if (loop) pw->thread_loop_stop(loop);
        delete notifier; // a report still queued goes with it
        for (auto& s : streams)
            if (s->stream) pw->stream_destroy(s->stream);
        if (core) pw->core_disconnect(core);
        if (context) pw->context_destroy(context);
        if (loop) pw->thread_loop_destroy(loop);
    }
};

namespace {
const pw_stream_events StreamEvents = [] {
    pw_stream_events e{};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.state_changed = &PipeWireStreams::Impl::onStateChanged;
    e.param_changed = &PipeWireStreams::Impl::onParamChanged;
    e.process = &PipeWireStreams::Impl::onProcess;
    e.remove_buffer = &PipeWireStreams::Impl::onRemoveBuffer;
    return e;
}();
const pw_registry_events RegistryEvents = [] {
    pw_registry_events e{};
    e.version = PW_VERSION_REGISTRY_EVENTS;
    e.global = &PipeWireStreams::Impl::onGlobal;
    e.global_remove = &PipeWireStreams::Impl::onGlobalRemove;
    return e;
}();
const pw_core_events CoreEvents = [] {
    pw_core_events e{};
    e.version = PW_VERSION_CORE_EVENTS;
    e.done = &PipeWireStreams::Impl::onCoreDone;
    return e;
}();
} // namespace

bool PipeWireStreams::available() {
    return api() != nullptr;
}

std::unique_ptr<PipeWireStreams> PipeWireStreams::open(int fd, const QVector<quint32>& nodes) {
    const PwApi* pw = api();
    if (!pw) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<PipeWireStreams> r(new PipeWireStreams);
    r->d = std::make_unique<Impl>();
    Impl& d = *r->d;
    d.pw = pw;
    d.notifier = new CastNotifier;
    d.loop = pw->thread_loop_new("scalimo-cast", nullptr);
    // The frames' memory is only mapped: a few pixels of it are read, so
    // it need not stay resident (PipeWire would lock every buffer in RAM).
    d.context = d.loop ? pw->context_new(pw->thread_loop_get_loop(d.loop),
                                         pw->properties_new("mem.allow-mlock", "false", nullptr), 0)
                       : nullptr;
    if (!d.context || pw->thread_loop_start(d.loop) < 0) {
        ::close(fd);
        return nullptr;
    }
    pw->thread_loop_lock(d.loop);
    d.core = pw->context_connect_fd(d.context, fd, nullptr, 0); // takes the socket, also on failure
    bool ok = d.core != nullptr;
    if (ok) {
        d.registry = pw_core_get_registry(d.core, PW_VERSION_REGISTRY, 0);
        if (d.registry) pw_registry_add_listener(d.registry, &d.registryListener, &RegistryEvents, &d);
    }
    for (quint32 node : nodes) {
        if (!ok) break;
        auto s = std::make_unique<Impl::Stream>();
        s->owner = &d;
        s->node = node;
        s->index = int(d.streams.size());
        s->stream = pw->stream_new(d.core, "scalimo",
                                   pw->properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                      "Capture", PW_KEY_MEDIA_ROLE, "Screen",
                                                      // Never linked elsewhere when its node goes.
                                                      PW_KEY_NODE_DONT_RECONNECT, "true",
                                                      "node.dont-fallback", "true", nullptr));
        if (!s->stream) {
            ok = false;
            break;
        }
        pw->stream_add_listener(s->stream, &s->listener, &StreamEvents, s.get());
        // The 32-bit RGB formats, any size, at most 25 frames a second;
        // connected once the node is known to exist (onCoreDone).
        s->podBuffer.resize(1024);
        spa_pod_builder b = SPA_POD_BUILDER_INIT(s->podBuffer.data(), uint32_t(s->podBuffer.size()));
        spa_rectangle defSize = SPA_RECTANGLE(1920, 1080), minSize = SPA_RECTANGLE(1, 1),
                      maxSize = SPA_RECTANGLE(16384, 16384);
        spa_fraction defRate = SPA_FRACTION(MaxFps, 1), minRate = SPA_FRACTION(0, 1),
                     maxRate = SPA_FRACTION(MaxFps, 1);
        s->connectParams = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                                   SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                                   SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defSize, &minSize, &maxSize),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defRate, &minRate, &maxRate),
            SPA_FORMAT_VIDEO_maxFramerate, SPA_POD_CHOICE_RANGE_Fraction(&defRate, &minRate, &maxRate)));
        d.streams.push_back(std::move(s));
    }
    // The registry has told of every node once the core answers this sync.
    if (ok && d.registry) {
        pw_core_add_listener(d.core, &d.coreListener, &CoreEvents, &d);
        d.syncSeq = pw_core_sync(d.core, PW_ID_CORE, 0);
    }
    ok = ok && d.registry;
    pw->thread_loop_unlock(d.loop);
    if (!ok) return nullptr;
    return r;
}

PipeWireStreams::~PipeWireStreams() = default;

bool PipeWireStreams::allEnded() const {
    std::lock_guard<std::mutex> lock(d->mutex);
    for (const auto& s : d->streams)
        if (!s->ended) return false;
    return true;
}

int PipeWireStreams::count() const {
    return int(d->streams.size());
}

PipeWireStreams::Snapshot PipeWireStreams::snapshot(int stream) const {
    Snapshot r;
    if (stream < 0 || stream >= count()) return r;
    std::lock_guard<std::mutex> lock(d->mutex);
    const auto& s = *d->streams[size_t(stream)];
    if (s.frame) r.frameSize = s.frame->size();
    r.cursor = s.cursor;
    return r;
}

std::optional<quint32> PipeWireStreams::pixel(int stream, QPoint p) const {
    if (stream < 0 || stream >= count()) return std::nullopt;
    std::lock_guard<std::mutex> lock(d->mutex);
    const auto& s = *d->streams[size_t(stream)];
    return s.frame ? s.frame->pixel(p) : std::nullopt;
}

QImage PipeWireStreams::square(int stream, const QRect& r) const {
    if (stream < 0 || stream >= count() || r.isEmpty()) return QImage();
    std::lock_guard<std::mutex> lock(d->mutex);
    const auto& s = *d->streams[size_t(stream)];
    if (!s.frame || !QRect(QPoint(0, 0), s.frame->size()).contains(r)) return QImage();
    QImage out(r.size(), QImage::Format_ARGB32);
    s.frame->copyInto(r, out, QPoint(0, 0));
    return out;
}

void PipeWireStreams::setChangeHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->notifier->handler = std::move(handler);
}

CastChanges::Taken PipeWireStreams::takeChanges() {
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->changes.take();
}
