import { useId, useRef, useState } from 'react';

/**
 * The "?" beside a field's label. A tooltip alone never shows on a touch screen nor to the keyboard: the mark
 * is a button that shows the hint in a bubble on a tap, a click or keyboard focus, and hides it on Escape or
 * when the focus leaves.
 */
export function AideChamp({ texte }: { readonly texte: string }) {
  const [ouverte, setOuverte] = useState(false);
  const id = useId();
  // A press focuses the button before its click: the click alone decides then, so a tap opens and a second
  // tap closes.
  const parPression = useRef(false);
  return (
    <span className="dorven-help-zone">
      <button
        type="button"
        className="dorven-help"
        aria-label={`Aide : ${texte}`}
        aria-expanded={ouverte}
        aria-controls={id}
        onPointerDown={() => {
          parPression.current = true;
        }}
        onClick={() => {
          parPression.current = false;
          setOuverte((o) => !o);
        }}
        onFocus={() => {
          if (!parPression.current) setOuverte(true);
        }}
        onBlur={() => setOuverte(false)}
        onKeyDown={(e) => {
          if (e.key === 'Escape' && ouverte) {
            e.stopPropagation();
            setOuverte(false);
          }
        }}
      >
        ?
      </button>
      {ouverte && (
        <span id={id} role="tooltip" className="dorven-help-bulle">
          {texte}
        </span>
      )}
    </span>
  );
}
