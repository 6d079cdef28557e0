// Error numbers and texts across the COM boundary.
#include "platform/automation/com/com_error.h"

#include <ole2.h>
#include <olectl.h>

#include "platform/automation/com/com_ptr.h"
#include "platform/automation/com/com_runtime.h"

namespace plexidune::automation::com {

std::int32_t errorNumberFor(HRESULT hr) {
  switch (hr) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND:
      return static_cast<std::int32_t>(ErrorNumber::NotSupported);
    case DISP_E_BADPARAMCOUNT:
      return static_cast<std::int32_t>(ErrorNumber::WrongNumberOfArguments);
    case DISP_E_PARAMNOTOPTIONAL:
      return static_cast<std::int32_t>(ErrorNumber::ArgumentNotOptional);
    case DISP_E_TYPEMISMATCH:
      return static_cast<std::int32_t>(ErrorNumber::TypeMismatch);
    case DISP_E_PARAMNOTFOUND:
      return static_cast<std::int32_t>(ErrorNumber::NamedArgumentNotFound);
    case DISP_E_OVERFLOW:
      return static_cast<std::int32_t>(ErrorNumber::Overflow);
    case DISP_E_NONAMEDARGS:
      return 446;  // object doesn't support named arguments
    case DISP_E_BADVARTYPE:
      return 458;  // variable uses an automation type not supported
    case DISP_E_BADINDEX:
      return 9;  // subscript out of range
    case DISP_E_DIVBYZERO:
      return 11;
    case E_OUTOFMEMORY:
      return 7;
    case E_INVALIDARG:
      return static_cast<std::int32_t>(ErrorNumber::InvalidProcedureCall);
    case REGDB_E_CLASSNOTREG:
    case CO_E_CLASSSTRING:
    case CO_E_SERVER_EXEC_FAILURE:
      return static_cast<std::int32_t>(ErrorNumber::CannotCreateObject);
    default:
      break;
  }
  if (HRESULT_FACILITY(hr) == FACILITY_CONTROL) return HRESULT_CODE(hr);
  return static_cast<std::int32_t>(hr);
}

std::u16string runTimeText(std::int32_t number) {
  switch (number) {
    case 5:
    case 6:
    case 13:
    case 91:
    case 94:
    case 424:
    case 429:
    case 438:
    case 448:
    case 449:
    case 450:
      return standardDescription(static_cast<ErrorNumber>(number));
    case 7:
      return u"Out of memory";
    case 9:
      return u"Subscript out of range";
    case 11:
      return u"Division by zero";
    case 52:
      return u"Bad file name or number";
    case 53:
      return u"File not found";
    case 54:
      return u"Bad file mode";
    case 55:
      return u"File already open";
    case 57:
      return u"Device I/O error";
    case 58:
      return u"File already exists";
    case 61:
      return u"Disk full";
    case 62:
      return u"Input past end of file";
    case 67:
      return u"Too many files";
    case 68:
      return u"Device unavailable";
    case 70:
      return u"Permission denied";
    case 71:
      return u"Disk not ready";
    case 74:
      return u"Can't rename with different drive";
    case 75:
      return u"Path/File access error";
    case 76:
      return u"Path not found";
    case 446:
      return u"Object doesn't support named arguments";
    case 458:
      return u"Variable uses an Automation type not supported in Visual Basic";
    default:
      return {};
  }
}

namespace {

// The text when the server gave none.
std::u16string fallbackText(std::int32_t number, HRESULT hr) {
  std::u16string text = runTimeText(number);
  if (!text.empty()) return text;
  text = systemMessage(hr);
  if (!text.empty()) return u"Automation error: " + text;
  return u"Automation error";
}

}  // namespace

AutomationError errorFromInvoke(HRESULT hr, EXCEPINFO* exception) {
  if (hr != DISP_E_EXCEPTION || !exception) {
    const std::int32_t number = errorNumberFor(hr);
    return AutomationError(number, fallbackText(number, hr));
  }
  // A server may leave the filling-in until someone asks.
  if (exception->pfnDeferredFillIn) exception->pfnDeferredFillIn(exception);
  std::int32_t number;
  HRESULT code = exception->scode;
  if (exception->wCode != 0) {
    number = exception->wCode;
    code = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, exception->wCode);
  } else if (FAILED(code)) {
    number = HRESULT_FACILITY(code) == FACILITY_CONTROL ? HRESULT_CODE(code)
                                                        : static_cast<std::int32_t>(code);
  } else {
    // An exception without a code says no more than that the call failed.
    code = E_FAIL;
    number = static_cast<std::int32_t>(E_FAIL);
  }
  std::u16string text = fromBstr(exception->bstrDescription);
  SysFreeString(exception->bstrSource);
  SysFreeString(exception->bstrDescription);
  SysFreeString(exception->bstrHelpFile);
  *exception = EXCEPINFO{};
  if (text.empty()) text = fallbackText(number, code);
  return AutomationError(number, std::move(text));
}

AutomationError errorFromCall(HRESULT hr, IUnknown* object, REFIID iid) {
  const std::int32_t number = errorNumberFor(hr);
  std::u16string text;
  // Error information is the object's own only when it says it keeps some for the
  // interface; otherwise what the thread holds may be a stale one of someone else's.
  auto support = ComPtr<IUnknown>::share(object).query<ISupportErrorInfo>(IID_ISupportErrorInfo);
  if (support && support->InterfaceSupportsErrorInfo(iid) == S_OK) {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) == S_OK && info) {
      Bstr description;
      if (SUCCEEDED(info->GetDescription(description.put()))) text = description.text();
    }
  }
  if (text.empty()) text = fallbackText(number, hr);
  return AutomationError(number, std::move(text));
}

HRESULT codeForNumber(std::int32_t number) {
  if (number > 0 && number <= 0xFFFF)
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, static_cast<unsigned>(number));
  if (number < 0) return static_cast<HRESULT>(number);
  return E_FAIL;
}

}  // namespace plexidune::automation::com
