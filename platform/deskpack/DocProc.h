// The document notifier: objects subscribe to classes of documents and get
// event 8 (host::EVENT_DOCS_CHANGED) through their NotifyEvent when
// documents of such a class change.
//
//     deskpack::docProc.AddNotifySink(obj, {false, 1021});
//     deskpack::docProc.NotifyDocsChanged(1021, ids);   // obj->NotifyEvent(nullptr, 8, ids, ...)
//     deskpack::docProc.DeleteNotifySink(obj);           // every subscription of obj
//
// Subscribers are held without a reference. The framework's objects remove
// themselves when they are released; other objects must call
// DeleteNotifySink before they go.
#pragma once

#include "platform/host/MainController.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <vector>

namespace deskpack {

struct TNotifySinkInfo {
    // True: the sink takes the changes of every class (DocClass is ignored).
    bool AllClasses = false;
    std::int64_t DocClass = 0;
};

class TDocProc {
public:
    // Subscribes the object to a class; the same class twice is kept once.
    void AddNotifySink(host::IClientObject* obj, const TNotifySinkInfo& info);
    // Removes all subscriptions of the object.
    void DeleteNotifySink(host::IClientObject* obj);
    // Sends event 8 with the data to each object subscribed to the class,
    // once per object, in the order of their first subscription. An object
    // unsubscribed by an earlier handler is skipped; a failing NotifyEvent
    // does not stop the others. Gives the number of objects reached.
    int NotifyDocsChanged(std::int64_t docClass, const rtl::Variant& data);

    // The subscriptions of the object.
    std::vector<TNotifySinkInfo> Sinks(host::IClientObject* obj) const;
    bool IsSubscribed(host::IClientObject* obj) const;
    // Drops every subscription (tests).
    void Clear() { FSinks.clear(); }

private:
    struct TSink {
        host::IClientObject* Obj;
        TNotifySinkInfo Info;
    };
    std::vector<TSink> FSinks;
};

// The process-wide document notifier.
extern TDocProc docProc;

} // namespace deskpack
