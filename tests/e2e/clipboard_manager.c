/* A clipboard manager for the tests, as desktops run one: it owns the
 * CLIPBOARD_MANAGER selection; when a program that ends asks it to save the
 * clipboard (SAVE_TARGETS), it fetches the clipboard's text (UTF8_STRING),
 * answers the program and then serves that text as the clipboard's owner.
 * Prints "ready" once it owns the selection.
 *   clipboard_manager
 * Built by the test with: cc -o clipboard_manager clipboard_manager.c $(pkg-config --cflags --libs xcb)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_connection_t* c;
static xcb_window_t win;
static xcb_atom_t CLIPBOARD, CLIPBOARD_MANAGER, SAVE_TARGETS, TARGETS, UTF8_STRING, SAVED;
static char* saved;
static int savedLength = -1;

static xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static void notify(const xcb_selection_request_event_t* e, xcb_atom_t property) {
    xcb_selection_notify_event_t n;
    memset(&n, 0, sizeof n);
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = e->time;
    n.requestor = e->requestor;
    n.selection = e->selection;
    n.target = e->target;
    n.property = property;
    xcb_send_event(c, 0, e->requestor, XCB_EVENT_MASK_NO_EVENT, (const char*)&n);
    xcb_flush(c);
}

/* Fetches the clipboard's text into `saved`; other events that come in the
 * meantime are dropped (nobody asks this window anything before it owns a
 * selection but the one being saved from). */
static void fetchClipboard(xcb_timestamp_t time) {
    xcb_convert_selection(c, win, CLIPBOARD, UTF8_STRING, SAVED, time);
    xcb_flush(c);
    xcb_generic_event_t* ev;
    while ((ev = xcb_wait_for_event(c))) {
        if ((ev->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
            const xcb_selection_notify_event_t* n = (const xcb_selection_notify_event_t*)ev;
            if (n->property != XCB_ATOM_NONE) {
                xcb_get_property_reply_t* p = xcb_get_property_reply(
                    c, xcb_get_property(c, 1, win, SAVED, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), NULL);
                if (p) {
                    savedLength = xcb_get_property_value_length(p);
                    saved = malloc(savedLength + 1);
                    memcpy(saved, xcb_get_property_value(p), savedLength);
                    saved[savedLength] = 0;
                    free(p);
                }
            }
            free(ev);
            return;
        }
        free(ev);
    }
}

int main(void) {
    c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    win = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, win, s->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, s->root_visual,
                      XCB_CW_EVENT_MASK, &mask);
    CLIPBOARD = atom("CLIPBOARD");
    CLIPBOARD_MANAGER = atom("CLIPBOARD_MANAGER");
    SAVE_TARGETS = atom("SAVE_TARGETS");
    TARGETS = atom("TARGETS");
    UTF8_STRING = atom("UTF8_STRING");
    SAVED = atom("SCALIMO_TEST_SAVED");
    xcb_set_selection_owner(c, win, CLIPBOARD_MANAGER, XCB_CURRENT_TIME);
    xcb_flush(c);
    printf("ready\n");
    fflush(stdout);

    xcb_generic_event_t* ev;
    while ((ev = xcb_wait_for_event(c))) {
        if ((ev->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
            const xcb_selection_request_event_t* e = (const xcb_selection_request_event_t*)ev;
            if (e->selection == CLIPBOARD_MANAGER && e->target == SAVE_TARGETS) {
                fetchClipboard(e->time);
                xcb_set_selection_owner(c, win, CLIPBOARD, XCB_CURRENT_TIME);
                notify(e, e->property);
                printf("saved %d bytes\n", savedLength);
                fflush(stdout);
            } else if (e->selection == CLIPBOARD && savedLength >= 0 && e->target == UTF8_STRING) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, e->requestor, e->property, UTF8_STRING, 8,
                                    savedLength, saved);
                notify(e, e->property);
            } else if (e->selection == CLIPBOARD && savedLength >= 0 && e->target == TARGETS) {
                const xcb_atom_t targets[] = {TARGETS, UTF8_STRING};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, e->requestor, e->property, XCB_ATOM_ATOM, 32, 2,
                                    targets);
                notify(e, e->property);
            } else {
                notify(e, XCB_ATOM_NONE);
            }
        }
        free(ev);
    }
    return 0;
}
