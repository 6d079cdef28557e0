// Prints Apache POI's fullest text extraction of each .ppt named (slides, notes, comments
// and masters, PowerPointExtractor.getText(true, true, true, true)), each after a line
// "== NAME", for tests/tools/all_text_vs_poi.py.
import java.io.FileInputStream;
import java.io.PrintStream;
import org.apache.poi.hslf.extractor.PowerPointExtractor;
public class PoiFullText {
  public static void main(String[] args) throws Exception {
    PrintStream out = new PrintStream(System.out, true, "UTF-8");
    for (String path : args) {
      out.println("== " + path);
      try (FileInputStream in = new FileInputStream(path)) {
        PowerPointExtractor e = new PowerPointExtractor(in);
        out.println(e.getText(true, true, true, true));
      } catch (Throwable t) {
        out.println("REFUSED " + t);
      }
    }
  }
}
