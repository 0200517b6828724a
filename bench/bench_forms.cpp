// Constructing a form from its form file of 50 controls, as every window of the program does
// when it opens: the controls created by class, parents, properties, events and fields bound,
// Loaded and OnCreate. And freeing it again, as a window is freed after it closes.

#include "bench/run_benchmarks.h"
#include "fifty_controls.form.h"
#include "platform/ui/form.h"
#include "platform/ui/ui_classes.h"

#include <benchmark/benchmark.h>

namespace velmora::bench_forms {

class TFiftyControlsForm : public TForm {
  VELMORA_CLASS(TFiftyControlsForm)
public:
  explicit TFiftyControlsForm(TComponent* Owner) : TForm(Owner) {
    ReadForm(FormResource_TFiftyControlsForm());
  }
  void FormCreate(TObject*) { ++Created; }
  void RadioButtonClick(TObject*) {}
  void EditChange(TObject*) {}
  void EditExit(TObject*) {}
  void ButtonClick(TObject*) {}
  void ListBoxClick(TObject*) {}
  int Created = 0;
};

const TClassInfo& TFiftyControlsForm::StaticClassInfo() {
  using C = TFiftyControlsForm;
  static const TClassInfo Info = TClassBuilder<C, TForm>("TFiftyControlsForm")
                                     .Method("FormCreate", &C::FormCreate)
                                     .Method("RadioButtonClick", &C::RadioButtonClick)
                                     .Method("EditChange", &C::EditChange)
                                     .Method("EditExit", &C::EditExit)
                                     .Method("ButtonClick", &C::ButtonClick)
                                     .Method("ListBoxClick", &C::ListBoxClick)
                                     .Build();
  return Info;
}

void BM_ReadFiftyControlForm(benchmark::State& State) {
  RegisterUiClasses();
  for (auto _ : State) {
    auto* Form = new TFiftyControlsForm(nullptr);
    benchmark::DoNotOptimize(Form);
    State.PauseTiming();
    if (Form->ComponentCount() != 50 || Form->Created != 1)
      State.SkipWithError("the form did not read all its controls");
    Form->Free();
    State.ResumeTiming();
  }
  State.counters["stream_bytes"] = static_cast<double>(FormResource_TFiftyControlsForm().size());
}
BENCHMARK(BM_ReadFiftyControlForm)->Unit(benchmark::kMicrosecond);

void BM_ReadAndFreeFiftyControlForm(benchmark::State& State) {
  RegisterUiClasses();
  for (auto _ : State)
    (new TFiftyControlsForm(nullptr))->Free();
}
BENCHMARK(BM_ReadAndFreeFiftyControlForm)->Unit(benchmark::kMicrosecond);

} // namespace velmora::bench_forms

int main(int argc, char** argv) {
  return velmora::RunBenchmarks(argc, argv);
}
