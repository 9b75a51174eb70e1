#pragma once
// Sign-in to the games service (the local stand-in on this machine).
#include "systems/authentication/i_user_athenticator.h"

class UserAuthenticator_Android : public IUserAthenticator {
  public:
    bool isAuthenticated() const override;
    void Authenticate(Callback successCallback) override;
};
