#pragma once

// The seam between the forms and a screen. A form asks its screen to show it, to run it
// modally and to hide it; the application asks it to run the main loop. The Qt screen shows
// real windows; tests install the scripted screen of the headless desktop, which hands modal
// forms to a scripted user.

namespace velmora {

class TCustomForm;

class TScreen {
public:
  virtual ~TScreen() = default;

  // The form became visible, modeless: the screen makes peers for it and its controls (and
  // for controls added later, on the form's Children notices) and shows it. Called again for a
  // form already shown, it brings the form to the front.
  virtual void ShowForm(TCustomForm& Form) = 0;
  // The form was hidden (or is going): its window leaves the screen; its peers may stay. Never
  // throws: a modal run that ends by an exception hides its form on the way out.
  virtual void HideForm(TCustomForm& Form) = 0;
  // Runs Form modally: the form is shown as ShowForm does, the other forms take no input, and
  // the call returns once EndModal(Form) has been called (the form's modal result was set or
  // the form was closed). Modal runs nest: a form run modally may run another one.
  virtual void RunModal(TCustomForm& Form) = 0;
  // Ends the innermost RunModal of Form, now or as soon as the running handler returns.
  virtual void EndModal(TCustomForm& Form) = 0;
  // Runs the main loop with MainForm shown, until EndMainLoop is called (the main form closed).
  virtual void RunMainLoop(TCustomForm& MainForm) = 0;
  virtual void EndMainLoop() = 0;
  // The form is being destroyed: the screen drops its window and its controls' peers. Never
  // throws.
  virtual void FormDestroyed(TCustomForm& Form) noexcept = 0;
  // The screen's pixel density in dots per inch; a scaled form designed at another density is
  // scaled to this one when it is read.
  virtual int PixelsPerInch() const = 0;
  // The screen's size in pixels, for centring forms.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

// The installed screen. Until one is installed a headless one stands in: it shows forms nowhere
// and refuses a modal run (EInvalidOperation), which nobody could end.
TScreen& Screen();
// Installs a screen and returns the one it replaces; the caller keeps both alive. None puts
// the initial headless screen back.
TScreen* SetScreen(TScreen* NewScreen);

// Installs a screen for a scope and puts the previous one back.
class TScreenScope {
public:
  explicit TScreenScope(TScreen& Scoped) : FPrevious(SetScreen(&Scoped)) {}
  ~TScreenScope() { SetScreen(FPrevious); }
  TScreenScope(const TScreenScope&) = delete;
  TScreenScope& operator=(const TScreenScope&) = delete;

private:
  TScreen* FPrevious;
};

} // namespace velmora
