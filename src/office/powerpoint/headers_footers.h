// PowerPoint's HeadersFooters object of a slide (Slide.HeadersFooters) and the HeaderFooter
// objects it hands out: whether the slide shows its date, footer and slide number, and what.
#pragma once

#include <memory>

#include "office/powerpoint/open_presentation.h"
#include "platform/automation/member_table.h"

namespace plexidune::powerpoint {

enum class FooterPlace { DateAndTime, Footer, SlideNumber };

class HeadersFooters : public automation::Dispatch<HeadersFooters> {
 public:
  HeadersFooters(std::shared_ptr<OpenPresentation> p, int slide)
      : presentation_(std::move(p)), slide_(slide) {}
  static const automation::MemberTable<HeadersFooters>& members();
  std::u16string className() const override { return u"HeadersFooters"; }

 private:
  std::shared_ptr<OpenPresentation> presentation_;
  int slide_;  // counted from 0
};

class HeaderFooter : public automation::Dispatch<HeaderFooter> {
 public:
  HeaderFooter(std::shared_ptr<OpenPresentation> p, int slide, FooterPlace place)
      : presentation_(std::move(p)), slide_(slide), place_(place) {}
  static const automation::MemberTable<HeaderFooter>& members();
  std::u16string className() const override { return u"HeaderFooter"; }

 private:
  const formats::ppt::SlideFooters& footers(std::u16string_view where) const;

  std::shared_ptr<OpenPresentation> presentation_;
  int slide_;
  FooterPlace place_;
};

}  // namespace plexidune::powerpoint
