// Measures shared by the width tests: what a control would need to show whole, and what lies past the screen.
import type { Page } from '@playwright/test';

/**
 * Drop-downs that cannot show one of their options whole, as "label: option (needed > given px)". A copy of
 * the drop-down holding only that option, at its natural width, says how wide the control must be for the
 * option to read whole; a drop-down that wraps its choice on a face of its own is measured by that face.
 */
export function listesCoupees(page: Page, racine = 'body'): Promise<string[]> {
  return page.evaluate((racine) => {
    const coupes: string[] = [];
    for (const liste of document.querySelectorAll<HTMLSelectElement>(`${racine} select`)) {
      if (liste.getClientRects().length === 0) continue;
      const nom = liste.labels?.[0]?.innerText.trim() ?? liste.id;
      const face = liste.parentElement?.querySelector<HTMLElement>('.dorven-select-face');
      const choisi = liste.selectedOptions[0]?.text ?? '';
      if (face && face.textContent !== choisi) coupes.push(`${nom} : la face montre « ${face.textContent} »`);
      for (const option of liste.options) {
        if (face) {
          // The face shows the option whole when it neither overflows nor reaches past the list's box.
          face.textContent = option.text;
          const f = face.getBoundingClientRect();
          const l = liste.getBoundingClientRect();
          if (face.scrollWidth > face.clientWidth + 1 || f.top < l.top - 0.5 || f.bottom > l.bottom + 0.5)
            coupes.push(`${nom} : ${option.text} (face)`);
          continue;
        }
        const copie = liste.cloneNode(false) as HTMLSelectElement;
        copie.append(new Option(option.text));
        Object.assign(copie.style, { width: 'auto', minWidth: '0', maxWidth: 'none', position: 'absolute' });
        liste.parentElement?.append(copie);
        const voulu = copie.getBoundingClientRect().width;
        copie.remove();
        const donne = liste.getBoundingClientRect().width;
        if (voulu > donne + 1)
          coupes.push(`${nom} : ${option.text} (${Math.round(voulu)} > ${Math.round(donne)})`);
      }
      if (face) face.textContent = choisi;
    }
    return coupes;
  }, racine);
}

/** Visible controls whose box reaches past the left or right edge of the window, and the page's own overflow. */
export function horsEcran(page: Page, racine = 'body'): Promise<string[]> {
  return page.evaluate((racine) => {
    const largeur = document.documentElement.clientWidth;
    const dehors = [
      ...document.querySelectorAll<HTMLElement>(
        `${racine} :is(button, a[href], input, select, textarea, label, summary, legend, fieldset)`,
      ),
    ]
      .filter((e) => e.getClientRects().length > 0)
      .map((e) => ({ e, r: e.getBoundingClientRect() }))
      .filter(({ r }) => r.left < -0.5 || r.right > largeur + 0.5)
      .map(
        ({ e, r }) =>
          `${(e.innerText || e.tagName).trim().slice(0, 40)} ${Math.round(r.left)}…${Math.round(r.right)}`,
      );
    const etendue = document.documentElement.scrollWidth;
    return etendue > innerWidth ? [`page ${etendue} > ${innerWidth}`, ...dehors] : dehors;
  }, racine);
}

/** Buttons whose text is wider or taller than the button itself (a label spilling over its frame). */
export function boutonsDebordes(page: Page, racine = 'body'): Promise<string[]> {
  return page.evaluate(
    (racine) =>
      [...document.querySelectorAll<HTMLElement>(`${racine} :is(button, label.dorven-btn)`)]
        .filter((e) => e.getClientRects().length > 0)
        .filter((e) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
        .map(
          (e) =>
            `${e.innerText.trim()} ${e.scrollWidth}×${e.scrollHeight} > ${e.clientWidth}×${e.clientHeight}`,
        ),
    racine,
  );
}

/**
 * Visible buttons, links, summaries and check-box or radio rows smaller than 44 px on a side, inside `racine`.
 * Text fields keep the phone field height and are left out.
 */
export function petitesCibles(page: Page, racine = 'body'): Promise<string[]> {
  return page.evaluate(
    (racine) =>
      [
        ...document.querySelectorAll<HTMLElement>(
          `${racine} :is(button, summary, a[href], label:has(> input[type="checkbox"]), label:has(> input[type="radio"]))`,
        ),
      ]
        .filter((e) => e.getClientRects().length > 0 && !e.closest('[aria-hidden="true"]'))
        .map((e) => ({ e, r: e.getBoundingClientRect() }))
        .filter(({ r }) => r.width < 43.5 || r.height < 43.5)
        .map(({ e, r }) => `${e.getAttribute('aria-label') ?? e.innerText.trim()} ${r.width}×${r.height}`),
    racine,
  );
}
