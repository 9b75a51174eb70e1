#pragma once
// The main display's physical resolution, remembered at start.
class NativeResolution {
  public:
    static int nativeWidth() { return _nativeWidth; }
    static int nativeHeight() { return _nativeHeight; }

    // Start-up hook, before the first scene loads.
    static void Initialize();
    static void Reset();

  private:
    static inline int _nativeWidth = 0;
    static inline int _nativeHeight = 0;
};
