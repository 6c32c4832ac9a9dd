#include "platform/gui/MenuImages.h"

#include <dlfcn.h>

#include <wx/menuitem.h>

namespace quarn::gui {

void AlwaysShowMenuImage(wxMenuItem* item) {
    // The GTK toolkit is loaded by wx; the few functions needed here are looked up at run
    // time so the build needs no GTK headers.
    using SetProperty = void (*)(void*, const char*, ...);
    using GetType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    static const auto setProperty =
        reinterpret_cast<SetProperty>(dlsym(RTLD_DEFAULT, "g_object_set"));
    static const auto imageItemType =
        reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gtk_image_menu_item_get_type"));
    static const auto isA =
        reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    void* widget = item ? item->GetMenuItem() : nullptr;
    if (!setProperty || !imageItemType || !isA || !widget || !isA(widget, imageItemType()))
        return;
    setProperty(widget, "always-show-image", 1, static_cast<void*>(nullptr));
}

}  // namespace quarn::gui
