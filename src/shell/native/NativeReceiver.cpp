#include "shell/native/NativeReceiver.h"

#include "engine/core/Provider.h"
#include "services/device/Device.h"

namespace tolvane {

void NativeReceiver::OnCreate() {
    Provider<Device>::Get().Bridge().SetReceiver(Name(),
                                                 [self = Ref(this)](std::string_view method, const std::string& text) {
                                                     if (self) {
                                                         self->OnMessage(method, text);
                                                     }
                                                 });
}

} // namespace tolvane
