/*
 * Gathers the fixed strings of the application shell in one place. Some are texts the user reads
 * and can be reworded freely; others are names that must match something else exactly, such as
 * selectors, interface files, bundle keys and image files. A changed name breaks the lookup that
 * depends on it, and the compiler does not notice. The constants are inline, so the files that
 * include this header share one definition of each.
 */
#pragma once

// Texts of the application shell.
namespace hr {

inline constexpr const char* DidLoginLogLine = "didLogin: notification received";
inline constexpr const char* AliasCallbackLogLine = "Push alias registration answered";
// Three colons mean three arguments, as in Objective-C. The delegate both exports its handler and
// requests the callback under this one constant, which keeps the two in step.
inline constexpr const char* AliasCallbackSelector = "aliasCallBack:tags:alias:";
inline constexpr const char* DidLoginSelector = "didLogin:";

// Interface files.
inline constexpr const char* LoginNibName = "LoginViewController";
inline constexpr const char* ServiceSetUpNibName = "ServiceSetUpController";
// Used twice by the reset screen, to register its interface builder and to name the interface file
// in its constructor.
inline constexpr const char* ForgetPasswordNibName = "ForgetPasswordViewController";

// Entries of the bundle's information dictionary.
inline constexpr const char* BuildVersionKey = "CFBundleVersion";
// By Apple's convention this is the release version users see, while CFBundleVersion above is the
// build number.
inline constexpr const char* ShortVersionKey = "CFBundleShortVersionString";

// Bundle images of the sign-in screen.
inline constexpr const char* TextFieldBackgroundImage = "TextFieldBackground.png";
inline constexpr const char* CheckUpdateButtonImage = "CheckUpdate.png";
inline constexpr const char* ServerButtonImage = "ServerSetUp.png";

// Sign-in screen.
inline constexpr const char* LoginButtonTitle = "Sign in";
inline constexpr const char* BackButtonTitle = "Back";
inline constexpr const char* UserNamePlaceholder = "User name";
inline constexpr const char* PasswordPlaceholder = "Password";
inline constexpr const char* ForgetButtonTitle = "Forgot password?";
// Ends in a space so that a number can follow directly: with 2.1 appended it reads "Version 2.1".
inline constexpr const char* VersionLabelPrefix = "Version ";
inline constexpr const char* UpdateAlertTitle = "Update required";
inline constexpr const char* UpdateAlertMessage =
    "A new version of the app is available. Please install it before you sign in.";
inline constexpr const char* UpdateButtonText = "Update";
inline constexpr const char* NoServiceInfoText = "No service was found for this service code.";
inline constexpr const char* EmptyUserNameText = "Please enter your user name.";
inline constexpr const char* LatestVersionText = "You already have the latest version.";

// Sign-in request and device binding.
inline constexpr const char* ForceUpdateToastText = "Please install the new version before you sign in.";
inline constexpr const char* EmptyCredentialsText = "Please enter your user name and password.";
inline constexpr const char* LoginErrorText =
    "The sign-in service could not be reached. Please try again later.";
inline constexpr const char* LoginFailedTitle = "Sign-in refused";
inline constexpr const char* BindingConfirmMessage =
    "This device is not bound to your account yet. Bind it now?";
// The variant of the binding question that asks for a code; the one above needs only a yes or no.
inline constexpr const char* BindingInputMessage =
    "This device is not bound to your account yet. Enter your binding code to bind it:";
inline constexpr const char* BindingEmptyInputText = "Please enter the binding code.";
inline constexpr const char* BindingSucceededText =
    "This device is now bound to your account. Please sign in again.";
inline constexpr const char* BindingFailedText = "This device could not be bound to your account.";
inline constexpr const char* ShiftListFailedText =
    "Your shifts could not be loaded, so no shift reminders are set.";
// Removed from the person id to make the push alias (the push service allows no such character).
inline constexpr char PushAliasStrip = '-';

// Service set-up screen.
inline constexpr const char* ServiceSetUpTitle = "Service set-up";
// The field's placeholder and the toast for an empty code: it reads well as both.
inline constexpr const char* ServiceCodePlaceholder = "Enter your service code";
// Also the title of the confirm button on the password reset screen, so a new wording shows up
// there too.
inline constexpr const char* SubmitButtonTitle = "Submit";

// Password reset screen.
inline constexpr const char* ResetPasswordTitle = "Reset password";
inline constexpr const char* NewPasswordPlaceholder = "New password";
inline constexpr const char* ConfirmPasswordPlaceholder = "Repeat the new password";
inline constexpr const char* EmptyPasswordText = "Please enter a new password.";
inline constexpr const char* EmptyConfirmText = "Please repeat the new password.";
// Shown only when both fields are filled in, because the two checks for blank fields run first.
inline constexpr const char* PasswordMismatchText = "The two passwords are not the same.";
// For a service that answered no; a check that failed to complete shows FailureText instead.
inline constexpr const char* ResetNotAllowedText = "Your password cannot be reset from this device.";
inline constexpr const char* ResetSucceededText = "Your password has been reset.";
// For a reset the service answered with false. A call that failed shows FailureText here as well.
inline constexpr const char* ResetFailedText = "Your password could not be reset.";

}  // namespace hr
