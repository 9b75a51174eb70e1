/*
 * Retries the sign-in from a button and then removes the panel, since Close here destroys the
 * object as well as hiding it.
 */
#include "ui/menus/ui_signin.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_operations.h"
#include "systems/authentication/authentication.h"

ENGINE_REGISTER_TYPE(UI_Signin);
ENGINE_UI_OPERATION(UI_Signin, Signin);

void UI_Signin::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_signinButton", _signinButton);
}

void UI_Signin::Awake() {
    if (auto* b = _signinButton.get()) {
        engine::Ref<UI_Signin> self(this);
        b->onClick.AddListener([self] {
            if (auto* s = self.get()) s->Signin();
        });
    }
}

void UI_Signin::Signin() {
    Authentication::Authenticate();
    Close();
}

void UI_Signin::Close() {
    UI_Menu::Close();
    // Close can be called again before the destruction takes place; the test keeps it to one
    // request.
    if (!gameObject()->destroyRequested()) engine::Object::Destroy(gameObject());
}
