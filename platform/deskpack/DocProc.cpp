/*
 * Keeps a flat list of subscriptions and passes document changes on to the subscribed objects.
 * Objects are held as raw pointers, so each must be removed from the list before it is destroyed.
 */
#include "platform/deskpack/DocProc.h"

#include <algorithm>

namespace deskpack {

TDocProc docProc;

void TDocProc::AddNotifySink(host::IClientObject* obj, const TNotifySinkInfo& info)
{
    if (!obj)
        return;
    // A subscription to all classes and one to a single class are different entries, so an object
    // may hold both.
    for (const TSink& s : FSinks)
        if (s.Obj == obj && s.Info.AllClasses == info.AllClasses &&
            (info.AllClasses || s.Info.DocClass == info.DocClass))
            return;
    FSinks.push_back(TSink{obj, info});
}

void TDocProc::DeleteNotifySink(host::IClientObject* obj)
{
    std::erase_if(FSinks, [obj](const TSink& s) { return s.Obj == obj; });
}

int TDocProc::NotifyDocsChanged(std::int64_t docClass, const rtl::Variant& data)
{
    // Targets are collected first because a handler may subscribe or unsubscribe, which would
    // invalidate an iteration over FSinks.
    std::vector<host::IClientObject*> targets;
    for (const TSink& s : FSinks)
        if ((s.Info.AllClasses || s.Info.DocClass == docClass) &&
            std::find(targets.begin(), targets.end(), s.Obj) == targets.end())
            targets.push_back(s.Obj);
    int reached = 0;
    for (host::IClientObject* obj : targets) {
        // Checked again just before the call, since an object unsubscribed by an earlier handler
        // may already be gone.
        if (!IsSubscribed(obj))
            continue;
        host::WordBool handled = host::WordFalse;
        obj->NotifyEvent(nullptr, host::EVENT_DOCS_CHANGED, data, &handled);
        ++reached;
    }
    return reached;
}

std::vector<TNotifySinkInfo> TDocProc::Sinks(host::IClientObject* obj) const
{
    std::vector<TNotifySinkInfo> result;
    for (const TSink& s : FSinks)
        if (s.Obj == obj)
            result.push_back(s.Info);
    return result;
}

bool TDocProc::IsSubscribed(host::IClientObject* obj) const
{
    return std::any_of(FSinks.begin(), FSinks.end(), [obj](const TSink& s) { return s.Obj == obj; });
}

} // namespace deskpack
